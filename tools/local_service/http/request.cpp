/*
 * Looks up query parameters and headers by name; an absent one reads as an empty text.
 */
#include "tools/local_service/request.h"

#include <boost/algorithm/string/case_conv.hpp>

#include "tools/local_service/http/text.h"

namespace local_service {

std::string Request::Param(const std::string& key) const {
  const auto found = query.find(key);
  return found == query.end() ? "" : UrlDecode(found->second);
}

std::string Request::Header(std::string name) const {
  // The server stores header names in lower case, so any spelling finds them.
  boost::to_lower(name);
  const auto found = headers.find(name);
  return found == headers.end() ? "" : found->second;
}

}  // namespace local_service
