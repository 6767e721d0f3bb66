#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "platform/base/text.h"

namespace utility::client {

struct ClientVersion {
  std::int16_t major = 0;
  std::int16_t minor = 0;
  std::int16_t build = 0;
  std::int16_t revision = 0;

  std::string ToShortString() const;  // "1.2.3"
  std::string ToString() const;       // "1.2.3.4"

  auto operator<=>(const ClientVersion&) const = default;
};

// A program has a version when it links the CMake target program_version; else it is 0.0.0.0.
ClientVersion GetClientVersion();
ClientVersion GetFileVersion(const WString& path);

// A part that is missing or no number is 0; a text without a dot is no version.
ClientVersion ParseClientVersion(const std::string& text);

// Whether `a` is newer than `b`. The "3" forms leave out the revision.
bool BiggerThan(const ClientVersion& a, const ClientVersion& b);
bool BiggerThan3(const ClientVersion& a, const ClientVersion& b);
bool Equals(const ClientVersion& a, const ClientVersion& b);
bool Equals3(const ClientVersion& a, const ClientVersion& b);

}  // namespace utility::client
