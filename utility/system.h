#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/base/text.h"

// Any thread.
namespace utility::system {

inline constexpr WStringView kDebugMarker = u"QV_DEBUG";  // A crash starts no reporter.
inline constexpr WStringView kTestMarker = u"QV_TEST";    // The service's test hosts are used.

// Whether a file or folder of the marker's name lies in the application-data folder right now.
bool IsDebug();
bool IsTest();

// The kernel's version, as in "6.1.0"; empty when unknown.
std::string GetSystemNumbers();
bool GetNtVersionNumbers(std::uint32_t& major, std::uint32_t& minor, std::uint32_t& build);

// Whether this is a 32-bit process on a 64-bit system.
bool IsWow64();

// Runs a command, split into words at blanks outside double quotes, and collects its lines
// URL-encoded, up to the first empty one. True when it exits with code 0.
bool RunChildProcess(const std::string& command_line, std::stringstream& output);

// The id of the first process with this program name, in any case.
std::optional<int> GetProcessHandleByName(WStringView name);

}  // namespace utility::system
