#pragma once

#include <string>

// What a second launch tells the running instance.
namespace ipc {

inline constexpr char kCommandOpen[] = "open";
inline constexpr char kCommandPlay[] = "play";  // The parameter is a file's absolute path.
inline constexpr char kCommandUninstallGift[] = "get_uninstaller_cancel_vip";

struct CommonIPCMessage {
  std::string cmd;
  std::string param;

  bool operator==(const CommonIPCMessage&) const = default;
};

std::string serialize(const CommonIPCMessage& message);

// An empty message when the text is none.
CommonIPCMessage parse(const std::string& text);

}  // namespace ipc
