#pragma once

#include <string>

enum NetConnectState {
  NET_STATE_DISCONNECTED = 0,
  NET_STATE_IPV4_INTERNET = 1,
  NET_STATE_IPV6_INTERNET = 2,
  // A local network only. Callers treat this as connected.
  NET_STATE_UNKNOWN = 5,
};

// Any thread. Tests choose the answers with os::ScopedNetworkState.
namespace utility::network {

enum class NetType { kEthernet = 0, kWiFi = 1, kMobile = 2, kUnknown = 3 };

// A machine with nothing but loopback is not disconnected while its service is on loopback too.
NetConnectState GetNetworkState();

// The kind of the first physical adapter that is up.
NetType GetNetworkType();

std::string toString(NetType type);

}  // namespace utility::network
