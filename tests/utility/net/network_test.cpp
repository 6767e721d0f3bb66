/*
 * Checks the reported network state and type against made-up adapters and routes, and name
 * resolution against the real resolver. ScopedNetworkState replaces the kernel's answer for one
 * table row at a time, until it goes out of scope.
 */
#include "utility/net/network.h"

#include <gmock/gmock.h>

#include "platform/os/network_state.h"
#include "tests/support/scripted_server/scripted_server.h"
#include "utility/net/dns_resolver.h"

namespace utility::network {
namespace {

using enum os::AdapterKind;

TEST(NetworkTest, StateAndTypeFollowAdaptersAndRoutes) {
  const struct {
    os::NetworkState machine;
    const char* api_base;
    NetConnectState state;
    const char* type;
  } cases[] = {
      {{}, "https://127.0.0.1:1", NET_STATE_DISCONNECTED, "Unknown"},
      {{{kLoopback}}, "https://127.0.0.1:1", NET_STATE_UNKNOWN, "Unknown"},
      {{{kLoopback}}, "https://localhost:1", NET_STATE_UNKNOWN, "Unknown"},
      {{{kLoopback}}, "https://127.api.invalid", NET_STATE_DISCONNECTED, "Unknown"},
      {{{kLoopback, kEthernet}}, "", NET_STATE_UNKNOWN, "Ethernet"},
      {{{kOther, kWireless, kEthernet}, true, true}, "", NET_STATE_IPV4_INTERNET, "WiFi"},
      {{{kMobile}, false, true}, "", NET_STATE_IPV6_INTERNET, "Mobile"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    test::UseServiceConfig({{"api_base", each.api_base}});
    const os::ScopedNetworkState replaced(each.machine);
    EXPECT_EQ(GetNetworkState(), each.state);
    EXPECT_EQ(toString(GetNetworkType()), each.type);
  }
  EXPECT_EQ(toString(static_cast<NetType>(7)), "Invalid");
  // With the replacement gone, the kernel answers again.
  EXPECT_THAT(os::QueryNetworkState().value().adapters, testing::Contains(kLoopback));
}

TEST(NetworkTest, ResolvesOnlyWithANumericPort) {
  const net::CDNSResolver resolver;
  // Contains, because localhost may also resolve to an IPv6 address.
  EXPECT_THAT(resolver.Resolve("localhost", "443"),
              testing::Contains(testing::FieldsAre("127.0.0.1", 443)));
  EXPECT_TRUE(resolver.Resolve("localhost", "https").empty());
}

}  // namespace
}  // namespace utility::network
