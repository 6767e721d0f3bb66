#pragma once

#include <optional>
#include <string>

namespace utility::net {

// The address that a redirect's Location names, read against the address that was asked for.
// Nothing when either is not a URL reference.
std::optional<std::string> ResolveLocation(const std::string& requested,
                                           const std::string& location);

}  // namespace utility::net
