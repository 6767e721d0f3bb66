#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace channel {

// An API host to try when the default one does not answer.
struct DomainStruct {
  std::string scheme;
  std::string domain;  // "host" or "host:port".
};

namespace domain_parser {

std::vector<DomainStruct> ParseDomain(std::string_view file);

}  // namespace domain_parser
}  // namespace channel
