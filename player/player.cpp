/*
 * Turns a path into a file URL by making it absolute and escaping its bytes one at a time.
 */
#include "player/player.h"

#include <filesystem>
#include <string_view>

namespace player {
namespace {

bool IsPlainInUrl(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("/-._~").find(c) != std::string_view::npos;
}

}  // namespace

std::string FileUrl(const std::string& path) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::error_code ignored;
  std::string url = "file://";
  // Unsigned, so that c >> 4 stays within 0 to 15: a space, 0x20, becomes "%20".
  for (const unsigned char c : std::filesystem::absolute(path, ignored).string()) {
    if (IsPlainInUrl(c)) {
      url += c;
    } else {
      url += {'%', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return url;
}

}  // namespace player
