#pragma once

#include "platform/kit/message.h"

// From a video window to its parent: the engine has carried out a command. See player_engine.h.
inline constexpr UINT UWM_PLAYER_COMMAND_DONE = WM_APP + 0x68;
