#include "QvClient/frame/main/settings/cache_cleaner.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "platform/os/file.h"
#include "utility/file_system.h"

namespace cache_cleaner {
namespace {

using utility::fs::FileSystem;

std::array<WString, 8> Folders() {
  return {FileSystem::get_user_cache_dir(),
          FileSystem::get_history_cache_dir(),
          FileSystem::get_search_cache_dir(),
          FileSystem::get_danmu_cache_dir(),
          FileSystem::get_simplified_danmu_cache_dir(),
          FileSystem::get_log_dir(),
          FileSystem::get_dump_dir(),
          FileSystem::get_subtitle_cache_dir()};
}

// The saved login and its key, which the account's own code keeps in the history folder.
bool IsSavedLogin(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name == "qvclient.dat" || name == "qvclient.key";
}

void ClearFolder(const WString& folder, bool spare_login) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path root = nbase::WideToUtf8(folder);
  for (auto it = fs::recursive_directory_iterator(root, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error) && !it->is_symlink(error)) continue;
    if (spare_login && it.depth() == 0 && IsSavedLogin(it->path())) continue;
    os::DeleteUnlockedFile(it->path().string());
  }
}

}  // namespace

std::int64_t MeasureCache() {
  std::int64_t total = 0;
  for (const WString& folder : Folders()) total += FileSystem::get_directory_size(folder);
  return total;
}

void ClearCache() {
  const WString history = FileSystem::get_history_cache_dir();
  for (const WString& folder : Folders()) ClearFolder(folder, folder == history);
}

WString FormatCacheSize(std::int64_t bytes) {
  // Not printf, which would take the decimal point of the process's locale.
  const double megabytes = static_cast<double>(static_cast<float>(bytes)) / 1024.0 / 1024.0;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, megabytes, std::chars_format::fixed, 2);
  return nbase::Utf8ToWide(std::string(text, end.ptr) + "M >");
}

}  // namespace cache_cleaner
