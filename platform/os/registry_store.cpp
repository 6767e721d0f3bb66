/*
 * Keeps registry-like values in JSON files, one for each root. Nothing is cached: a read parses
 * the file afresh, while a write goes through Change, which locks, loads, edits and replaces it.
 * Lookups go through Find, so keys and value names follow the same matching rule.
 */
#include "platform/os/registry_store.h"

#include <glog/logging.h>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/json.hpp>
#include <cerrno>
#include <functional>

#include "platform/os/file.h"
#include "platform/os/folders.h"

namespace os::registry {
namespace {

namespace json = boost::json;

std::string StorePath(HKEY root) {
  return (root == HKEY_CURRENT_USER ? ConfigFolder() : ProgramFolder()) + "registry.json";
}

std::optional<json::object> Parse(std::string_view text) {
  json::error_code error;
  json::value store = json::parse(text, error);
  // A failed parse leaves a null value, so this one check covers broken JSON as well as JSON of
  // another type.
  if (!store.is_object()) return std::nullopt;
  return std::move(store.get_object());
}

json::value* Find(json::object& object, std::string_view name) {
  for (auto& member : object) {
    // The classic locale keeps matching independent of the user's language. If names differ only
    // in case, the first one wins.
    if (boost::iequals(member.key(), name, std::locale::classic())) return &member.value();
  }
  return nullptr;
}

json::object* FindKey(json::object& store, std::string_view key) {
  json::value* values = Find(store, key);
  return values ? values->if_object() : nullptr;
}

void Set(json::object& object, std::string_view name, json::value value) {
  // A present member keeps its spelling: setting "Name" where "name" is stored changes the value
  // of "name".
  json::value* present = Find(object, name);
  (present ? *present : object[name]) = std::move(value);
}

// Nothing when the file exists but cannot be read: saving would then lose its values.
std::optional<json::object> LoadForChange(const std::string& path) {
  const auto text = ReadWholeFile(path);
  // errno still belongs to the read above, so put no other call between them. A missing file is
  // simply an empty store.
  if (!text) return errno == ENOENT ? std::optional(json::object()) : std::nullopt;
  if (auto store = Parse(*text)) return store;
  LOG(WARNING) << path << " is damaged; it is set aside and started anew.";
  // Without a copy of the damaged text the change is given up, as saving would destroy the only
  // one.
  if (!ReplaceFile(path + ".damaged", *text)) return std::nullopt;
  return json::object();
}

// Saves the store if `change` answers true. Readers need no lock, as the file is replaced whole.
bool Change(HKEY root, const std::function<bool(json::object&)>& change) {
  if (root != HKEY_CURRENT_USER || !CreatePrivateFolders(ConfigFolder())) return false;
  const std::string path = StorePath(root);
  // The lock is on a file of its own, since a lock on the store would stay with the old file once
  // that is replaced. It covers loading, too, or two writers could each drop the other's change.
  const auto turn = File::Open(path + ".lock", File::Mode::kWrite, File::Lock::kExclusiveWait);
  if (!turn) return false;
  auto store = LoadForChange(path);
  return store && change(*store) && ReplaceFile(path, json::serialize(*store) + '\n');
}

json::object Load(HKEY root) {
  // A missing, unreadable or damaged file reads as an empty store.
  return Parse(ReadWholeFile(StorePath(root)).value_or("")).value_or(json::object());
}

}  // namespace

bool CreateKey(HKEY root, std::string_view key) {
  // An existing key needs no lock and no write, and this is the only way to get true for the
  // machine's root.
  if (json::object store = Load(root); FindKey(store, key)) return true;
  return Change(root, [&](json::object& store) {
    // Looks again under the lock: another process may have made the key meanwhile, and Set would
    // wipe its values.
    if (!FindKey(store, key)) Set(store, key, json::object());
    return true;
  });
}

std::optional<Value> Read(HKEY root, std::string_view key, std::string_view name) {
  json::object store = Load(root);
  json::object* values = FindKey(store, key);
  const json::value* value = values ? Find(*values, name) : nullptr;
  if (!value) return std::nullopt;
  if (value->is_string()) return std::string(value->get_string());
  json::error_code error;
  // Fails for what a 32-bit unsigned number cannot hold exactly, such as -1, 1.5 or 4294967296,
  // and for other JSON types.
  const auto number = value->to_number<std::uint32_t>(error);
  if (error) return std::nullopt;
  return number;
}

bool Write(HKEY root, std::string_view key, std::string_view name, const Value& value) {
  return Change(root, [&](json::object& store) {
    json::object* values = FindKey(store, key);
    if (!values) return false;
    std::visit([&](const auto& held) { Set(*values, name, json::value(held)); }, value);
    return true;
  });
}

}  // namespace os::registry
