/*
 * Turns a command line into a LaunchCommand, which then answers either with the mode to start in
 * or with the message for a running instance. Parse fills `file` in the mode "fsopen" alone, so
 * the later steps test `file` for emptiness instead of comparing the mode again. ParseSubChannelId
 * stands apart and cuts an id out of an installer's name.
 */
#include "QvClient/main/launch_command.h"

#include <glog/logging.h>

#include <filesystem>

#include "utility/string.h"

namespace {

using utility::string::s2ws;
using utility::string::ws2s;

// The running instance has another working folder than this launch.
WString ToAbsolutePath(WStringView path) {
  // The size test keeps a lone quote mark from counting as both the opening and the closing one.
  if (path.size() >= 2 && path.starts_with(u'"') && path.ends_with(u'"')) {
    path = path.substr(1, path.size() - 2);
  }
  // Stays empty, so that a missing file is not turned into a folder's path and taken for one to
  // play.
  if (path.empty()) return {};
  // With an error code, a failure gives an empty path instead of an exception.
  std::error_code ignored;
  return s2ws(std::filesystem::absolute(ws2s(path), ignored).string());
}

}  // namespace

LaunchCommand LaunchCommand::Parse(int argc, const char* const* argv) {
  auto switches = utility::string::parse_cmdline(argc, argv);
  const WString& type = switches[u"type"];
  const WString& mode = switches[u"mode"];
  return {.is_sub_process = type == u"renderer" || type == u"utility",
          .mode = ws2s(mode),
          .file = mode == u"fsopen" ? ToAbsolutePath(switches[u"file"]) : WString(),
          .channel = ws2s(switches[u"channel"])};
}

LaunchMode LaunchCommand::GetLaunchMode() const {
  if (mode == "autorun") return LaunchMode::kAutorun;
  return file.empty() ? LaunchMode::kNormal : LaunchMode::kOpenFile;
}

ipc::CommonIPCMessage LaunchCommand::ToMessage() const {
  // A file outranks the mode here.
  if (!file.empty()) return {ipc::kCommandPlay, ws2s(file)};
  return {mode == "uninstaller" ? ipc::kCommandUninstallGift : ipc::kCommandOpen};
}

std::string ParseSubChannelId(const WString& installer_command_line) {
  if (installer_command_line.empty()) {
    LOG(INFO) << "ParseSubChannelId installer cmdline empty.";
    return {};
  }
  constexpr WStringView kExtension = u".exe";
  const WString line = utility::string::trim(installer_command_line);
  const std::size_t underscore = line.rfind(u'_');
  if (underscore == WString::npos) return {};

  // For `"D:\setup_1234.exe"` the rest is `1234.exe"`, and cutting at the extension leaves `1234`.
  WStringView id = WStringView(line).substr(underscore + 1);
  if (id.size() <= kExtension.size()) return {};
  id = id.substr(0, id.find(kExtension));
  // A quote is still here only when no extension was found: `12345"` becomes `12345`.
  if (id.ends_with(u'"')) id.remove_suffix(1);
  LOG_IF(INFO, id.empty()) << "ParseSubChannelId sub channel id in installer cmdline is empty.";
  return ws2s(id);
}
