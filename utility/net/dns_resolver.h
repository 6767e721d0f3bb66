#pragma once

#include <string>
#include <vector>

namespace utility::net {

struct DNSResult {
  std::string address;
  int port = 0;
};

class CDNSResolver {
 public:
  // Blocks for the whole lookup. `service` is a decimal port number. Empty on failure.
  std::vector<DNSResult> Resolve(const std::string& host, const std::string& service) const;
};

}  // namespace utility::net
