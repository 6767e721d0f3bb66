#include "QvClient/main/cache_folders.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "platform/os/folders.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

using utility::fs::FileSystem;

struct CacheFolder {
  WString (*path)();
  const char* name;
  bool holds_temporary_files = false;
};

constexpr CacheFolder kCacheFolders[] = {
    {FileSystem::get_appdata_dir, "app data"},
    {FileSystem::get_album_cache_dir, "album cache data", true},
    {FileSystem::get_user_cache_dir, "user cache data"},
    {FileSystem::get_history_cache_dir, "history cache data"},
    {FileSystem::get_search_cache_dir, "search cache data", true},
    {FileSystem::get_update_cache_dir, "update cache data"},
    {FileSystem::get_danmu_cache_dir, "danmu cache data"},
    {FileSystem::get_simplified_danmu_cache_dir, "simplified danmu cache data"},
    {FileSystem::get_log_dir, "log data"},
    {FileSystem::get_dump_dir, "dump"},
    {FileSystem::get_subtitle_cache_dir, "subtitle", true},
};

bool CreateFolder(const WString& path) {
  return os::CreatePrivateFolders(utility::string::ws2s(path));
}

}  // namespace

void CheckCacheDirs() {
  for (const CacheFolder& folder : kCacheFolders) {
    if (!CreateFolder(folder.path())) {
      LOG(ERROR) << "CheckCacheDirs create " << folder.name << " dir failed.";
    } else if (folder.holds_temporary_files) {
      FileSystem::clear_directory(folder.path(), GetEdition().temp_suffix);
    }
  }
}
