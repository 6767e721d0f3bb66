#pragma once

#include <string>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/ipc/ipc_message.h"
#include "platform/base/text.h"

// What the command line asks of the client.
struct LaunchCommand {
  static LaunchCommand Parse(int argc, const char* const* argv);

  LaunchMode GetLaunchMode() const;

  // The same request, for an instance that is already running.
  ipc::CommonIPCMessage ToMessage() const;

  bool is_sub_process = false;  // Started as one of the embedded browser's helpers.
  std::string mode;
  WString file;  // Absolute; only with the mode "fsopen".
  std::string channel;
};

// The part of an installer's file name that follows its last "_", or an empty text.
std::string ParseSubChannelId(const WString& installer_command_line);
