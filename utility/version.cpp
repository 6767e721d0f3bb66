#include "utility/version.h"

#include <sstream>

#include "platform/os/elf_section.h"
#include "utility/string.h"

namespace utility::client {
namespace {

// Filled by program_version.cpp.in.
constexpr std::string_view kVersionSection = ".qv_version";

ClientVersion WithoutRevision(ClientVersion version) {
  version.revision = 0;
  return version;
}

}  // namespace

std::string ClientVersion::ToShortString() const {
  return std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(build);
}

std::string ClientVersion::ToString() const {
  return ToShortString() + '.' + std::to_string(revision);
}

ClientVersion GetClientVersion() {
  // This link leads to the running program even after an update has replaced its file.
  static const ClientVersion version = GetFileVersion(u"/proc/self/exe");
  return version;
}

ClientVersion GetFileVersion(const WString& path) {
  return ParseClientVersion(os::ReadElfSection(string::ws2s(path), kVersionSection).value_or(""));
}

ClientVersion ParseClientVersion(const std::string& text) {
  ClientVersion version;
  if (text.find('.') == std::string::npos) return version;
  std::istringstream parts(text);
  for (std::int16_t* field : {&version.major, &version.minor, &version.build, &version.revision}) {
    std::string part;
    std::getline(parts, part, '.');
    *field = static_cast<std::int16_t>(string::stoi(part));
  }
  return version;
}

bool BiggerThan(const ClientVersion& a, const ClientVersion& b) {
  return a > b;
}

bool BiggerThan3(const ClientVersion& a, const ClientVersion& b) {
  return WithoutRevision(a) > WithoutRevision(b);
}

bool Equals(const ClientVersion& a, const ClientVersion& b) {
  return a == b;
}

bool Equals3(const ClientVersion& a, const ClientVersion& b) {
  return WithoutRevision(a) == WithoutRevision(b);
}

}  // namespace utility::client
