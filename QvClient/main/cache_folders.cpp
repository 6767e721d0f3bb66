/*
 * Prepares the client's folders at startup from two tables: one of folders to create, one of
 * folders to clear of leftover temporary files. CheckCacheDirs walks the first and then the
 * second.
 */
#include "QvClient/main/cache_folders.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "platform/os/folders.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

using utility::fs::FileSystem;

// Holds the function instead of the path, so the table can be constexpr and a path is asked for
// only when it is used. The name serves the log alone.
struct CacheFolder {
  WString (*path)();
  const char* name;
};

constexpr CacheFolder kCacheFolders[] = {
    {FileSystem::get_appdata_dir, "app data"},
    {FileSystem::get_album_cache_dir, "album cache data"},
    {FileSystem::get_user_cache_dir, "user cache data"},
    {FileSystem::get_history_cache_dir, "history cache data"},
    {FileSystem::get_search_cache_dir, "search cache data"},
    {FileSystem::get_update_cache_dir, "update cache data"},
    {FileSystem::get_danmu_cache_dir, "danmu cache data"},
    {FileSystem::get_simplified_danmu_cache_dir, "simplified danmu cache data"},
    {FileSystem::get_log_dir, "log data"},
    {FileSystem::get_dump_dir, "dump"},
    {FileSystem::get_subtitle_cache_dir, "subtitle"},
};

// Where downloads that an earlier run did not finish leave their temporary files.
constexpr WString (*kTemporaryFileFolders[])() = {
    FileSystem::get_album_cache_dir,
    FileSystem::get_subtitle_cache_dir,
    FileSystem::get_search_cache_dir,
};

bool CreateFolder(const WString& path) {
  return os::CreatePrivateFolders(utility::string::ws2s(path));
}

}  // namespace

void CheckCacheDirs() {
  for (const CacheFolder& folder : kCacheFolders) {
    // A failure doesn't end the loop, so one bad folder doesn't cost the client the others.
    if (!CreateFolder(folder.path())) {
      LOG(ERROR) << "CheckCacheDirs create " << folder.name << " dir failed.";
    }
  }
  // These folders are also in the first table, so they have been through creation by now. The
  // edition's suffix limits the deletion to temporary files and spares the cached data beside
  // them.
  for (const auto folder : kTemporaryFileFolders) {
    FileSystem::clear_directory(folder(), GetEdition().temp_suffix);
  }
}
