#pragma once

#include <string>

namespace utility::net {

// The address that a redirect's Location names, read against the address that was asked for.
// `location` unchanged when either cannot be read as a URL.
std::string ResolveLocation(const std::string& requested, const std::string& location);

}  // namespace utility::net
