#pragma once

#include <optional>
#include <string>

namespace api {

// The first API base ("scheme://host") that answers a probe: `last_used`, the configured one, then
// the entries of the domain list. Blocks.
std::optional<std::string> FindReachableBase(const std::string& last_used);

}  // namespace api
