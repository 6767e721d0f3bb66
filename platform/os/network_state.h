#pragma once

#include <optional>
#include <vector>

namespace os {

enum class AdapterKind { kLoopback, kEthernet, kWireless, kMobile, kOther };

struct NetworkState {
  // The adapters that are up, in the system's order.
  std::vector<AdapterKind> adapters;
  bool ipv4_default_route = false;
  bool ipv6_default_route = false;

  static NetworkState Offline() { return {}; }
  static NetworkState Online() { return {{AdapterKind::kEthernet}, true, false}; }
};

// Asks the kernel anew at each call; nothing when it refuses. Any thread.
std::optional<NetworkState> QueryNetworkState();

// Makes QueryNetworkState answer `state` for as long as it lives. For tests.
class ScopedNetworkState {
 public:
  explicit ScopedNetworkState(NetworkState state);
  ~ScopedNetworkState();
  ScopedNetworkState(const ScopedNetworkState&) = delete;
  ScopedNetworkState& operator=(const ScopedNetworkState&) = delete;

 private:
  std::optional<NetworkState> previous_;
};

}  // namespace os
