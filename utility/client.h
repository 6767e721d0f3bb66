#pragma once

#include <cstdint>
#include <string>

#include "platform/base/text.h"

// The client's identity and launch state, kept in the registry under os::ProductWord(). A missing
// value reads as the empty text. Any thread.
namespace utility::client {

enum AppState : std::int32_t {
  APP_STATE_MISSING = 0,
  APP_STATE_EMPTY = 1,
  APP_STATE_FIRST_START = 2,
  APP_STATE_LATER_START = 3,
};

// A digest of the hardware's identifiers, or a random UUID when there are none. Stores nothing.
std::string GenerateClientID(const std::string& sysfs = "/sys");

std::string ReadClientID();
std::string Read32ClientID();
WString ReadWClientID();
bool WriteClientID(const std::string& id);
bool Write32ClientID(const std::string& id);

// Left by the installer.
std::string ReadChannelID();
WString ReadInstallCmd();

AppState ReadAppState();
bool WriteAppState(AppState state);

}  // namespace utility::client
