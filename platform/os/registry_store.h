#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The user's store is registry.json in ConfigFolder(). The machine's is an optional file of the
// same name beside the program; the installer writes it and we only read it.
enum HKEY { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

// Named values under named keys, kept as {"key": {"name": "text" or number}}. Names match in any
// ASCII case. Any thread, and several processes at once.
namespace os::registry {

using Value = std::variant<std::string, std::uint32_t>;

// True when the key exists afterwards.
bool CreateKey(HKEY root, std::string_view key);

std::optional<Value> Read(HKEY root, std::string_view key, std::string_view name);

// The key must exist.
bool Write(HKEY root, std::string_view key, std::string_view name, const Value& value);

}  // namespace os::registry
