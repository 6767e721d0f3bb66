#include "utility/registry.h"

#include "platform/os/folders.h"
#include "utility/string.h"

namespace utility::registry {
namespace {

using string::s2ws;
using string::ws2s;

constexpr std::size_t kSmallStringUnits = 256;

template <typename Type>
std::optional<Type> ReadAs(HKEY root, WStringView key, WStringView name) {
  const auto value = os::registry::Read(root, ws2s(key), ws2s(name));
  if (!value || !std::holds_alternative<Type>(*value)) return std::nullopt;
  return std::get<Type>(*value);
}

// Callers count on the folder being there, which a fresh account does not give.
std::optional<std::string> ExistingAutostartFolder() {
  std::string folder = os::AutostartFolder();
  if (!os::CreatePrivateFolders(folder)) return std::nullopt;
  return folder;
}

}  // namespace

bool CreateRegistryKey(HKEY root, WStringView key) {
  return os::registry::CreateKey(root, ws2s(key));
}

bool ReadString(HKEY root, WStringView key, WStringView name, WString& value) {
  const bool is_startup =
      root == HKEY_CURRENT_USER && key == kShellFoldersKey && name == kStartupValue;
  const auto text = is_startup ? ExistingAutostartFolder() : ReadAs<std::string>(root, key, name);
  if (text) value = s2ws(text->substr(0, text->find('\0')));
  return text.has_value();
}

bool ReadSmallString(HKEY root, WStringView key, WStringView name, WString& value) {
  WString text;
  if (!ReadString(root, key, name, text) || text.size() > kSmallStringUnits) return false;
  value = std::move(text);
  return true;
}

bool Read32SmallString(HKEY root, WStringView key, WStringView name, WString& value) {
  return ReadSmallString(root, key, name, value);
}

bool ReadDWORD(HKEY root, WStringView key, WStringView name, std::uint32_t& value) {
  const auto number = ReadAs<std::uint32_t>(root, key, name);
  if (number) value = *number;
  return number.has_value();
}

bool WriteString(HKEY root, WStringView key, WStringView name, WStringView value) {
  return os::registry::Write(root, ws2s(key), ws2s(name), ws2s(value));
}

bool Write32String(HKEY root, WStringView key, WStringView name, WStringView value) {
  return WriteString(root, key, name, value);
}

bool WriteDWORD(HKEY root, WStringView key, WStringView name, std::uint32_t value) {
  return os::registry::Write(root, ws2s(key), ws2s(name), value);
}

}  // namespace utility::registry
