#include "utility/system.h"

#include <sstream>

#include "platform/os/launcher.h"
#include "platform/os/machine.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/words.h"

namespace utility::system {
namespace {

bool HasMarker(WStringView name) {
  return fs::FileSystem::path_file_exists(fs::FileSystem::get_appdata_dir().append(name));
}

}  // namespace

bool IsDebug() {
  return HasMarker(kDebugMarker);
}

bool IsTest() {
  return HasMarker(kTestMarker);
}

std::string GetSystemNumbers() {
  const auto version = os::GetKernelVersion();
  if (!version) return {};
  return std::to_string(version->major) + '.' + std::to_string(version->minor) + '.' +
         std::to_string(version->patch);
}

bool GetNtVersionNumbers(std::uint32_t& major, std::uint32_t& minor, std::uint32_t& build) {
  const auto version = os::GetKernelVersion();
  if (!version) return false;
  major = version->major;
  minor = version->minor;
  build = version->patch;
  return true;
}

bool IsWow64() {
  return os::Is32BitProcessOn64BitKernel();
}

bool RunChildProcess(const std::string& command_line, std::stringstream& output) {
  const std::vector<std::string> words = SplitWords(command_line);
  if (words.empty()) return false;

  std::string line;
  bool collecting = true;
  const auto end_line = [&] {
    collecting = !line.empty();
    if (collecting) output << encrypt::url::UrlEncode(line) << '\n';
    line.clear();
  };
  // What follows the empty line is still read, or the child would block on its pipe.
  const auto take = [&](std::string_view piece) {
    for (const char c : piece) {
      if (!collecting) return;
      if (c == '\n') {
        end_line();
      } else {
        line += c;
      }
    }
  };
  const auto exit_code = os::RunProgram({words.front(), {words.begin() + 1, words.end()}}, take);
  end_line();
  return exit_code == 0;
}

std::optional<int> GetProcessHandleByName(WStringView name) {
  return os::FindProcess(string::ws2s(name));
}

}  // namespace utility::system
