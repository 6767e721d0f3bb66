#include <filesystem>

#include "platform/os/file.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/words.h"

namespace utility::fs {
namespace {

using string::ws2s;

// The escaping of any value in a desktop entry, which keeps it on its line.
std::string EscapeValue(std::string_view value) {
  constexpr std::string_view kSpecial = "\\\n\r\t";
  constexpr std::string_view kLetters = "\\nrt";
  std::string escaped;
  for (const char c : value) {
    if (const std::size_t index = kSpecial.find(c); index != std::string_view::npos) {
      escaped += {'\\', kLetters[index]};
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The quoting of one word of an Exec line, which comes before that escaping.
std::string QuoteWord(std::string_view word) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

std::uint32_t FileSystem::create_fs_link(const char16_t* target, const char16_t* arguments,
                                         const char16_t* icon, const char16_t* link_path) {
  if (!target || !link_path) return kLinkFailed;
  std::string command = QuoteWord(ws2s(target));
  for (const std::string& word : SplitWords(ws2s(arguments ? arguments : u""))) {
    command += ' ' + QuoteWord(word);
  }

  const std::filesystem::path path = ws2s(link_path);
  std::string entry = "[Desktop Entry]\nType=Application\n";
  entry += "Name=" + EscapeValue(path.stem().native()) + '\n';
  entry += "Exec=" + EscapeValue(command) + '\n';
  if (icon && *icon) entry += "Icon=" + EscapeValue(ws2s(icon)) + '\n';
  return os::ReplaceFile(path, entry) ? 0 : kLinkFailed;
}

}  // namespace utility::fs
