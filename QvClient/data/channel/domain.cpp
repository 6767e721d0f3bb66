#include "QvClient/data/channel/domain.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

DomainStruct ReadDomain(const Json& json) {
  using R = DomainStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::scheme>("scheme"),
      Value<&R::domain>("domain"),
  };
  return Read(json, kFields);
}

// Nothing but a port may follow the host: "localhost:1@elsewhere" names another machine.
bool IsLoopback(std::string_view domain) {
  if (const auto colon = domain.find_last_not_of("0123456789");
      colon != std::string_view::npos && domain[colon] == ':') {
    domain = domain.substr(0, colon);
  }
  return domain == "127.0.0.1" || domain == "localhost" || domain == "[::1]";
}

}  // namespace

bool DomainStruct::IsSecure() const {
  return scheme == "https" || (scheme == "http" && IsLoopback(domain));
}

std::vector<DomainStruct> domain_parser::ParseDomain(std::string_view file) {
  return ParseFile("channel::domain_parser::ParseDomain", file, ListOf<ReadDomain>);
}

}  // namespace channel
