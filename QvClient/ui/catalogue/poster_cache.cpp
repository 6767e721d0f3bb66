/*
 * Builds a cached picture's file name from a hash of its URL and a checked extension.
 */
#include "QvClient/ui/catalogue/poster_cache.h"

#include <algorithm>

#include "utility/encrypt.h"
#include "utility/file_system.h"

namespace {

constexpr std::size_t kMaxExtensionBytes = 64;

// Taking the byte as unsigned keeps UTF-8 bytes above 0x7F from comparing as less than a space.
bool IsUnsafeInFileName(unsigned char c) {
  return c < ' ' || c == 0x7F || c == '/' || c == '\\' || c == '\'' || c == '"';
}

}  // namespace

std::string GetCacheExtension(std::string_view url) {
  const std::size_t dot = url.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view tail = url.substr(dot);
  // The dot counts towards the limit. An address whose last dot is in the host leaves a slash in
  // the tail, so its file gets no extension.
  if (tail.size() > kMaxExtensionBytes || std::ranges::any_of(tail, IsUnsafeInFileName)) return {};
  return std::string(tail);
}

WString GetPosterCachePath(const WString& folder, std::string_view url, std::string_view salt) {
  if (url.find('.') == std::string_view::npos) return {};
  const std::string name = utility::encrypt::md5::GetMD5(std::string(url).append(salt));
  return folder + nbase::Utf8ToWide(name + GetCacheExtension(url));
}

WString GetAlbumCachePath(std::string_view url, std::string_view salt) {
  return GetPosterCachePath(utility::fs::FileSystem::get_album_cache_dir(), url, salt);
}
