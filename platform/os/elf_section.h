#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

// The bytes of a named section of a program file; nothing when the file is no program of this
// machine or has no such section.
std::optional<std::string> ReadElfSection(const std::string& path, std::string_view name);

}  // namespace os
