/*
 * Looks up a host name with one blocking call and lists its addresses; each call builds its own
 * io_context, so concurrent calls share no state.
 */
#include "utility/net/dns_resolver.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <iostream>

namespace utility::net {

std::vector<DNSResult> CDNSResolver::Resolve(const std::string& host,
                                             const std::string& service) const {
  using Resolver = boost::asio::ip::tcp::resolver;
  boost::asio::io_context io;
  boost::system::error_code error;
  // With numeric_service a service name such as "http" fails; the error argument turns a failure
  // into a code instead of an exception.
  const auto entries = Resolver(io).resolve(host, service, Resolver::numeric_service, error);
  if (error) {
    std::cout << "Failed to resolve a DNS name.Error code = " << error.value()
              << ". Message = " << error.message();
    return {};
  }
  std::vector<DNSResult> results;
  for (const auto& entry : entries) {
    results.push_back({entry.endpoint().address().to_string(), entry.endpoint().port()});
  }
  return results;
}

}  // namespace utility::net
