#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/text.h"

// Text functions. None keeps state, throws or depends on the locale.
namespace utility::string {

// A bad byte or a lone surrogate becomes U+FFFD.
WString s2ws(std::string_view text);
std::string ws2s(WStringView text);

// Like s2ws, but drops broken sequences without a trace.
WString s2u32ws(std::string_view text);

bool IsUtf8(std::string_view text);

// The decimal number at the start of the text; 0 when there is none or it is out of range.
std::int32_t stoi(const std::string& text);
std::int32_t stol(const std::string& text);
std::int64_t stoll(const std::string& text);
std::uint32_t stoul(const std::string& text);
std::uint64_t stoull(const std::string& text);
float stof(const std::string& text);

// Removes ASCII white space from both ends.
std::string trim(std::string_view text);
WString trim(WStringView text);

// Ignores ASCII case; std::string::npos when not found.
std::size_t find(std::string_view text, std::string_view wanted);

// Replaces every occurrence, from left to right.
void replace(WString& text, WStringView from, WStringView to);

// An optional sign and at least one digit, of any size.
bool is_integer(std::string_view text);
bool is_integer(WStringView text);

// Counts the ideographic space too; true for an empty text.
bool IsWhiteSpace(WStringView text);

// Switch name to value. The program path is a key too, with an empty value.
using CommandLine = std::map<WString, WString>;

// A switch starts at a word-initial "--" outside quotes. A quoted value keeps its quotes; any
// other ends at its first blank.
CommandLine parse_cmdline(WStringView command_line);

// One argument is one switch, and its value stays whole. Other arguments are passed over.
CommandLine parse_cmdline(int argc, const char* const* argv);

}  // namespace utility::string
