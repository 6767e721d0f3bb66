#include "utility/net/location.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
// The library's sources, which Debian ships as headers only. No other file may include them.
#include <boost/url/src.hpp>

namespace utility::net {

std::string ResolveLocation(const std::string& requested, const std::string& location) {
  const auto base = boost::urls::parse_uri(requested);
  const auto reference = boost::urls::parse_uri_reference(location);
  if (!base || !reference) return location;
  boost::urls::url resolved;
  if (!boost::urls::resolve(*base, *reference, resolved)) return location;
  return std::string(resolved.buffer());
}

}  // namespace utility::net
