#include "QvClient/frame/main/settings/auto_start.h"

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"

namespace auto_start {
namespace {

namespace fs = std::filesystem;

// Inside a quoted argument of Exec these four need a backslash.
std::string QuoteArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// A string value of a desktop entry escapes its backslashes once more, and Exec doubles "%", which
// would otherwise begin a field code.
std::string EscapeValue(const std::string& value) {
  std::string escaped;
  for (const char c : value) {
    if (c == '\\') escaped += '\\';
    if (c == '%') escaped += '%';
    escaped += c;
  }
  return escaped;
}

bool HasControlCharacter(const std::string& text) {
  return std::ranges::any_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// A path that names a file in a folder, which may not exist yet, and not a folder itself.
bool IsUsablePath(const std::string& path) {
  std::error_code error;
  return !path.empty() && !path.ends_with('/') && !fs::is_directory(path, error);
}

}  // namespace

std::string EntryPath() {
  const std::string folder = os::AutostartFolder();
  if (folder.empty()) return {};
  return folder + nbase::WideToUtf8(GetEdition().display_name) + ".desktop";
}

bool IsEnabled() {
  std::error_code error;
  const std::string path = EntryPath();
  return IsUsablePath(path) && fs::is_regular_file(path, error);
}

std::string ExecLine(const std::string& program, const std::vector<std::string>& arguments) {
  if (HasControlCharacter(program)) return {};
  std::string line = QuoteArgument(program);
  for (const std::string& argument : arguments) {
    if (HasControlCharacter(argument)) return {};
    line += ' ' + QuoteArgument(argument);
  }
  return EscapeValue(line);
}

bool Enable(const std::string& channel_id) {
  const std::string path = EntryPath();
  if (!IsUsablePath(path)) return false;
  if (IsEnabled()) return true;
  const std::string exec =
      ExecLine(os::ProgramPath(), {"--mode=autorun", "--channel=" + channel_id});
  if (exec.empty()) return false;
  const std::string name = nbase::WideToUtf8(GetEdition().display_name);
  const std::string entry = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
                            "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  return os::CreatePrivateFolders(fs::path(path).parent_path().string() + "/") &&
         os::ReplaceFile(path, entry);
}

bool Disable() {
  const std::string path = EntryPath();
  if (!IsUsablePath(path)) return false;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return true;
  return os::DeleteUnlockedFile(path);
}

}  // namespace auto_start
