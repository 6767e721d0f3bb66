#include "utility/net/network.h"

#include <arpa/inet.h>

#include <algorithm>

#include "platform/os/network_state.h"
#include "utility/net/http_client.h"
#include "utility/service_config.h"

namespace utility::network {
namespace {

using os::AdapterKind;

bool IsServiceOnLoopback() {
  bool is_https = false;
  std::string host, port, target;
  if (!net::CHttpClient::ParseUrl(GetServiceConfig().api_base + "/", is_https, host, port,
                                  target)) {
    return false;
  }
  in_addr address{};
  return host == "localhost" ||
         (host.starts_with("127.") && inet_pton(AF_INET, host.c_str(), &address) == 1);
}

}  // namespace

NetConnectState GetNetworkState() {
  const auto state = os::QueryNetworkState();
  if (!state) return NET_STATE_UNKNOWN;
  if (state->adapters.empty()) return NET_STATE_DISCONNECTED;
  if (std::ranges::all_of(state->adapters,
                          [](AdapterKind kind) { return kind == AdapterKind::kLoopback; })) {
    return IsServiceOnLoopback() ? NET_STATE_UNKNOWN : NET_STATE_DISCONNECTED;
  }
  if (state->ipv4_default_route) return NET_STATE_IPV4_INTERNET;
  return state->ipv6_default_route ? NET_STATE_IPV6_INTERNET : NET_STATE_UNKNOWN;
}

NetType GetNetworkType() {
  const os::NetworkState state = os::QueryNetworkState().value_or(os::NetworkState::Offline());
  for (const AdapterKind kind : state.adapters) {
    if (kind == AdapterKind::kEthernet) return NetType::kEthernet;
    if (kind == AdapterKind::kWireless) return NetType::kWiFi;
    if (kind == AdapterKind::kMobile) return NetType::kMobile;
  }
  return NetType::kUnknown;
}

std::string toString(NetType type) {
  switch (type) {
    case NetType::kEthernet:
      return "Ethernet";
    case NetType::kWiFi:
      return "WiFi";
    case NetType::kMobile:
      return "Mobile";
    case NetType::kUnknown:
      return "Unknown";
  }
  return "Invalid";
}

}  // namespace utility::network
