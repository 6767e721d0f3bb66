#include "platform/os/folders.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace utility::fs {

WString FileSystem::get_appdata_dir() {
  return string::s2ws(os::DataFolder());
}

WString FileSystem::get_local_appdata_dir() {
  return string::s2ws(os::StateFolder());
}

WString FileSystem::get_album_cache_dir() {
  return get_appdata_dir() + u"album/";
}

WString FileSystem::get_user_cache_dir() {
  return get_appdata_dir() + u"user/";
}

WString FileSystem::get_history_cache_dir() {
  return get_appdata_dir() + u"history/";
}

WString FileSystem::get_local_history_cache_dir() {
  return get_local_appdata_dir() + u"history/";
}

WString FileSystem::get_search_cache_dir() {
  return get_appdata_dir() + u"search/";
}

WString FileSystem::get_update_cache_dir() {
  return get_appdata_dir() + u"update/";
}

WString FileSystem::get_danmu_cache_dir() {
  return get_appdata_dir() + u"danmu/";
}

WString FileSystem::get_simplified_danmu_cache_dir() {
  return get_appdata_dir() + u"simplified_danmu/";
}

WString FileSystem::get_log_dir() {
  return get_appdata_dir() + u"log/";
}

WString FileSystem::get_dump_dir() {
  return get_appdata_dir() + u"DMP/";
}

WString FileSystem::get_video_dir() {
  return get_appdata_dir() + u"VIDEO/";
}

WString FileSystem::get_subtitle_cache_dir() {
  return get_appdata_dir() + u"subtitle/";
}

WString FileSystem::GetCurrentProcessDirectory() {
  return string::s2ws(os::ProgramFolder());
}

}  // namespace utility::fs
