#include "QvClient/frame/main/settings/cache_cleaner.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "QvClient/data/config/edition.h"
#include "QvClient/model/account_model.h"
#include "platform/os/file.h"
#include "utility/file_system.h"

namespace cache_cleaner {
namespace {

namespace fs = std::filesystem;
using utility::fs::FileSystem;

std::array<WString, 9> Folders() {
  return {FileSystem::get_album_cache_dir(),   FileSystem::get_user_cache_dir(),
          FileSystem::get_history_cache_dir(), FileSystem::get_search_cache_dir(),
          FileSystem::get_danmu_cache_dir(),   FileSystem::get_simplified_danmu_cache_dir(),
          FileSystem::get_log_dir(),           FileSystem::get_dump_dir(),
          FileSystem::get_subtitle_cache_dir()};
}

// Files that stay by their place, whatever they hold.
class KeptFiles {
 public:
  KeptFiles() {
    const std::string history = nbase::WideToUtf8(FileSystem::get_history_cache_dir());
    const std::string store = history + nbase::WideToUtf8(GetEdition().database_file);
    // SQLite's journals are the store too: without them its last changes are lost.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) paths_.insert(store + suffix);
    // The saved login and its key, which the account keeps in the history folder.
    paths_.insert(history + "qvclient.dat");
    paths_.insert(history + "qvclient.key");
    // The search words are the user's own, as the watch history is, and have a button of their
    // own to clear them; the search box would go on showing them until the next start.
    paths_.insert(history + "search_history.dat");
    // The pictures that the top bar and the settings show for the signed-in user.
    const CAccountModel& account = CAccountModel::GetInstance();
    for (const WString& head : {account.GetHeadImagePath(), account.GetSquareHeadImagePath()}) {
      if (!head.empty()) paths_.insert(nbase::WideToUtf8(head));
    }
    temp_suffix_ = nbase::WideToUtf8(GetEdition().temp_suffix);
  }

  bool Keeps(const fs::path& file) const {
    const std::string path = file.string();
    return paths_.contains(path) || path.ends_with(temp_suffix_);
  }

 private:
  std::set<std::string> paths_;
  // A poster or subtitle still being downloaded.
  std::string temp_suffix_;
};

// Whoever writes a file under a lock, as the logs are written, is still using it.
bool IsLocked(const fs::path& file) {
  return !os::File::Open(file.string(), os::File::Mode::kRead) && errno == EWOULDBLOCK;
}

// Calls `visit` with each file of the caches that is not in use, and its size.
void ForEachFreeFile(const std::function<void(const fs::path&, std::uintmax_t)>& visit) {
  const KeptFiles kept;
  for (const WString& folder : Folders()) {
    std::error_code error;
    const fs::path root = nbase::WideToUtf8(folder);
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      const bool link = it->is_symlink(error);
      if (!link && !it->is_regular_file(error)) continue;
      if (kept.Keeps(it->path()) || (!link && IsLocked(it->path()))) continue;
      std::error_code size_error;
      const std::uintmax_t size = link ? 0 : it->file_size(size_error);
      visit(it->path(), size_error ? 0 : size);
    }
  }
}

}  // namespace

std::int64_t MeasureCache() {
  std::int64_t total = 0;
  ForEachFreeFile([&](const fs::path&, std::uintmax_t size) { total += size; });
  return total;
}

void ClearCache() {
  ForEachFreeFile(
      [](const fs::path& file, std::uintmax_t) { os::DeleteUnlockedFile(file.string()); });
}

WString FormatCacheSize(std::int64_t bytes) {
  // Not printf, which would take the decimal point of the process's locale.
  const double megabytes = static_cast<double>(static_cast<float>(bytes)) / 1024.0 / 1024.0;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, megabytes, std::chars_format::fixed, 2);
  return nbase::Utf8ToWide(std::string(text, end.ptr) + "M >");
}

}  // namespace cache_cleaner
