#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace utility {

// Splits a command line at blanks outside double quotes, and drops the quotes.
std::vector<std::string> SplitWords(std::string_view command_line);

}  // namespace utility
