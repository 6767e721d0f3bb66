/*
 * Reads a file's list of API hosts, each a scheme and a domain. ReadDomain throws for a bad entry
 * instead of giving an empty host, so one bad entry spoils the list.
 */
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

}  // namespace

std::vector<DomainStruct> domain_parser::ParseDomain(std::string_view file) {
  return ParseFile("channel::domain_parser::ParseDomain", file, ListOf<ReadDomain>);
}

}  // namespace channel
