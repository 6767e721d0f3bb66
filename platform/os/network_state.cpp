#include "platform/os/network_state.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace os {
namespace {

std::mutex replacement_mutex;
std::optional<NetworkState> replacement;

AdapterKind KindOf(const ifaddrs& adapter) {
  if (adapter.ifa_flags & IFF_LOOPBACK) return AdapterKind::kLoopback;
  const std::string folder = std::string("/sys/class/net/") + adapter.ifa_name;
  // Wireless adapters claim Ethernet's link type, so their device type is asked first.
  std::ifstream properties(folder + "/uevent");
  for (std::string line; std::getline(properties, line);) {
    if (line == "DEVTYPE=wlan") return AdapterKind::kWireless;
    if (line == "DEVTYPE=wwan") return AdapterKind::kMobile;
  }
  int link_type = 0;
  std::ifstream(folder + "/type") >> link_type;
  return link_type == ARPHRD_ETHER ? AdapterKind::kEthernet : AdapterKind::kOther;
}

// Where one of the kernel's routing tables keeps what tells a default route.
struct RouteTable {
  const char* path;
  std::size_t adapter_column;
  std::size_t prefix_column;
};
constexpr RouteTable kIpv4Routes{"/proc/net/route", 0, 7};
constexpr RouteTable kIpv6Routes{"/proc/net/ipv6_route", 9, 1};

bool HasDefaultRoute(const RouteTable& table, const std::set<std::string>& usable_adapters) {
  std::ifstream routes(table.path);
  for (std::string line; std::getline(routes, line);) {
    std::istringstream words(line);
    const std::vector<std::string> columns(std::istream_iterator<std::string>(words), {});
    if (columns.size() > std::max(table.adapter_column, table.prefix_column) &&
        columns[table.prefix_column].find_first_not_of('0') == std::string::npos &&
        usable_adapters.contains(columns[table.adapter_column])) {
      return true;
    }
  }
  return false;
}

std::optional<NetworkState> AskKernel() {
  ifaddrs* first = nullptr;
  if (getifaddrs(&first) != 0) return std::nullopt;
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(first, freeifaddrs);

  NetworkState state;
  std::set<std::string> names;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    // An adapter is listed once for each of its addresses.
    if ((entry->ifa_flags & IFF_RUNNING) && names.insert(entry->ifa_name).second) {
      state.adapters.push_back(KindOf(*entry));
    }
  }
  // The kernel's catch-all route that rejects every packet belongs to the loopback adapter.
  names.erase("lo");
  state.ipv4_default_route = HasDefaultRoute(kIpv4Routes, names);
  state.ipv6_default_route = HasDefaultRoute(kIpv6Routes, names);
  return state;
}

}  // namespace

std::optional<NetworkState> QueryNetworkState() {
  if (const std::lock_guard lock(replacement_mutex); replacement) return replacement;
  return AskKernel();
}

ScopedNetworkState::ScopedNetworkState(NetworkState state) {
  const std::lock_guard lock(replacement_mutex);
  previous_ = std::exchange(replacement, std::move(state));
}

ScopedNetworkState::~ScopedNetworkState() {
  const std::lock_guard lock(replacement_mutex);
  replacement = std::move(previous_);
}

}  // namespace os
