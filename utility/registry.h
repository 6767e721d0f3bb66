#pragma once

#include <cstdint>

#include "platform/base/text.h"
#include "platform/os/registry_store.h"

// Typed access to the registry store. Out values change only on success. There is one view: the
// "32" functions reach the same values as the others. Any thread.
namespace utility::registry {

// Under HKEY_CURRENT_USER this value always reads as the desktop's autostart folder.
inline constexpr WStringView kShellFoldersKey =
    uR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)";
inline constexpr WStringView kStartupValue = u"Startup";

bool CreateRegistryKey(HKEY root, WStringView key);

bool ReadString(HKEY root, WStringView key, WStringView name, WString& value);

// These fail for a text of more than 256 units.
bool ReadSmallString(HKEY root, WStringView key, WStringView name, WString& value);
bool Read32SmallString(HKEY root, WStringView key, WStringView name, WString& value);

bool ReadDWORD(HKEY root, WStringView key, WStringView name, std::uint32_t& value);

// The key must exist.
bool WriteString(HKEY root, WStringView key, WStringView name, WStringView value);
bool Write32String(HKEY root, WStringView key, WStringView name, WStringView value);
bool WriteDWORD(HKEY root, WStringView key, WStringView name, std::uint32_t value);

}  // namespace utility::registry
