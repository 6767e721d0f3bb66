/*
 * Keeps the client's id and launch state as text in the registry. What this code writes goes under
 * HKEY_CURRENT_USER, while the channel and the install command are read from HKEY_LOCAL_MACHINE.
 * The id sits in the vendor key, one level above the product key that holds the other values.
 * Writes pass through WriteUserValue, which creates the key first.
 */
#include "utility/client.h"

#include "platform/os/folders.h"
#include "platform/os/machine.h"
#include "utility/crash_dump.h"
#include "utility/encrypt.h"
#include "utility/registry.h"
#include "utility/string.h"
#include "utility/uuid.h"

namespace utility::client {
namespace {

using string::s2ws;
using string::ws2s;

constexpr WStringView kClientId = u"ClientID";
constexpr WStringView kAppState = u"AppState";

WString VendorKey() {
  return u"SOFTWARE\\" + s2ws(os::ProductWord());
}

// A product word of "Abc" gives SOFTWARE\Abc\Abc.
WString ProductKey() {
  return VendorKey() + u"\\" + s2ws(os::ProductWord());
}

WString ReadOrEmpty(HKEY root, WStringView key, WStringView name) {
  WString value;
  registry::ReadSmallString(root, key, name, value);
  return value;
}

bool WriteUserValue(WStringView key, WStringView name, std::string_view value) {
  return registry::CreateRegistryKey(HKEY_CURRENT_USER, key) &&
         registry::WriteString(HKEY_CURRENT_USER, key, name, s2ws(value));
}

}  // namespace

// The identifiers are joined in the order they arrive, so the same addresses in another order give
// another id.
std::string GenerateClientID(const std::string& sysfs) {
  std::string identifiers;
  for (const std::string& address : os::AdapterAddresses(sysfs)) identifiers += address;
  identifiers += os::FirmwareUuid(sysfs);
  return identifiers.empty() ? uuid::GenerateGUID() : encrypt::md5::GetMD5(identifiers);
}

std::string ReadClientID() {
  return ws2s(ReadWClientID());
}

std::string Read32ClientID() {
  return ReadClientID();
}

WString ReadWClientID() {
  return ReadOrEmpty(HKEY_CURRENT_USER, VendorKey(), kClientId);
}

bool WriteClientID(const std::string& id) {
  // Dumps take the new id only once it is stored, so a failed write leaves their names as they
  // were.
  if (!WriteUserValue(VendorKey(), kClientId, id)) return false;
  system::SetDumpClientID(id);
  return true;
}

bool Write32ClientID(const std::string& id) {
  return WriteClientID(id);
}

std::string ReadChannelID() {
  return ws2s(ReadOrEmpty(HKEY_LOCAL_MACHINE, ProductKey(), u"ChannelID"));
}

WString ReadInstallCmd() {
  return ReadOrEmpty(HKEY_LOCAL_MACHINE, ProductKey(), u"InstCmd");
}

AppState ReadAppState() {
  WString text;
  if (!registry::ReadSmallString(HKEY_CURRENT_USER, ProductKey(), kAppState, text)) {
    return APP_STATE_MISSING;
  }
  if (text.empty()) return APP_STATE_EMPTY;
  // "2" gives APP_STATE_FIRST_START, while text that is no integer counts as missing.
  return string::is_integer(text) ? AppState{string::stoi(ws2s(text))} : APP_STATE_MISSING;
}

bool WriteAppState(AppState state) {
  return WriteUserValue(ProductKey(), kAppState, std::to_string(state));
}

}  // namespace utility::client
