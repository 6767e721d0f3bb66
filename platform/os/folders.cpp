#include "platform/os/folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace os {
namespace {

namespace fs = std::filesystem;

std::string& Word() {
  static std::string word = "JzClient";
  return word;
}

// Empty unless the variable holds an absolute path.
fs::path PathFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? value : "";
}

fs::path HomeFolder() {
  if (fs::path home = PathFromEnvironment("HOME"); !home.empty()) return home;
  std::array<char, 4096> buffer;
  passwd entry{};
  passwd* user = nullptr;
  getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &user);
  return user ? user->pw_dir : "/";
}

std::string XdgFolder(const char* variable, const char* below_home, const std::string& name) {
  const fs::path base = PathFromEnvironment(variable);
  return (base.empty() ? HomeFolder() / below_home : base) / name / "";
}

}  // namespace

void SetProductWord(std::string word) {
  Word() = std::move(word);
}

const std::string& ProductWord() {
  return Word();
}

std::string DataFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share", Word());
}

std::string StateFolder() {
  return XdgFolder("XDG_STATE_HOME", ".local/state", Word());
}

std::string ConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config", Word());
}

std::string RuntimeFolder() {
  // Not /tmp as the fallback: another user could be there first.
  return XdgFolder("XDG_RUNTIME_DIR", ".cache", Word());
}

std::string AutostartFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config", "autostart");
}

std::string ProgramPath() {
  // Remembered, because the link reads "... (deleted)" once an update has replaced the file.
  static const std::string path = [] {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored).string();
  }();
  return path;
}

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  return path.substr(0, path.rfind('/') + 1);
}

bool CreatePrivateFolders(const std::string& folder) {
  fs::path reached;
  for (const fs::path& name : fs::path(folder)) {
    reached /= name;
    mkdir(reached.c_str(), S_IRWXU);
  }
  std::error_code ignored;
  return fs::is_directory(folder, ignored);
}

bool IsMountPoint(const std::string& folder) {
  struct statx status {};
  return statx(AT_FDCWD, folder.c_str(), 0, STATX_TYPE, &status) == 0 && S_ISDIR(status.stx_mode) &&
         (status.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

}  // namespace os
