#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/text.h"

// One cue of an SRT subtitle text.
struct SubtitleBlock {
  std::int32_t number = 0;
  WString start_time;  // "hh:mm:ss.mmm"
  WString end_time;    // Like the text lines, it keeps a carriage return at its end.
  std::vector<WString> text_lines;
};

namespace utility::fs {

using CsvTable = std::vector<std::vector<std::string>>;

inline constexpr std::uint32_t kLinkFailed = 0xFFFFFFFF;

// The program's folders and its file functions. Any thread.
class FileSystem {
 public:
  // The folders are named after os::ProductWord() and end in "/". No getter creates its folder.
  static WString get_appdata_dir();
  static WString get_local_appdata_dir();
  static WString get_album_cache_dir();
  static WString get_user_cache_dir();
  static WString get_history_cache_dir();
  static WString get_local_history_cache_dir();
  static WString get_search_cache_dir();
  static WString get_update_cache_dir();
  static WString get_danmu_cache_dir();
  static WString get_simplified_danmu_cache_dir();
  static WString get_log_dir();
  static WString get_dump_dir();
  static WString get_video_dir();
  static WString get_subtitle_cache_dir();
  static WString GetCurrentProcessDirectory();

  // These two throw std::ios_base::failure.
  static void save_string_file(const WString& path, std::string_view data);
  static void load_string_file(const WString& path, std::string& text);

  // Loads share the file with each other; a save has it alone. Both wait briefly for their turn and
  // fail when it does not come (see os::File). A failed save keeps the old content; a load appends
  // to `text`.
  static bool save_local_string_file(const WString& path, std::string_view data);
  static bool load_local_string_file(const WString& path, std::string& text);

  // Fields keep their quotes. Empty when the file cannot be read.
  static CsvTable read_csv_file(const WString& path);

  // Creates one folder, for the user alone. False when it already exists or its parent does not;
  // os::CreatePrivateFolders makes a whole path.
  static bool create_diretory(const WString& path);
  static bool path_file_exists(const WString& path);

  // 0 for what is missing. Walks never follow a symbolic link.
  static std::int64_t get_file_size(const WString& path);
  static std::int64_t get_directory_size(const WString& directory);

  // The path of a file whose name starts with `prefix` and contains `text`, or empty.
  static WString find_file_name(const WString& directory, WStringView prefix, WStringView text);

  // Deletes the files of the whole tree, except locked ones; the folders stay. False when the
  // folder cannot be listed.
  static bool clear_directory(const WString& directory);

  // The same for the files directly in the folder whose path contains `text`.
  static bool clear_directory(const WString& directory, WStringView text);

  // Renames an existing file within its folder, never onto another. rename_file_path only works
  // out the path.
  static bool rename_local_file(const WString& path, const WString& new_name, WString& new_path);
  static bool rename_file_path(const WString& path, const WString& new_name, WString& new_path);

  // True only for a mount point.
  static bool IsPathOfDisk(const WString& path);

  // The cache name of a URL: its MD5 and its extension.
  static WString generate_file_name(std::string_view url);
  // With its dot; empty unless it is made of letters and digits.
  static std::string get_url_extension(std::string_view url);

  // Writes a desktop entry; the desktop heeds it only under a name that ends in ".desktop".
  // `arguments` and `icon` may be null. Answers 0 or kLinkFailed.
  static std::uint32_t create_fs_link(const char16_t* target, const char16_t* arguments,
                                      const char16_t* icon, const char16_t* link_path);

  static bool is_webp_file(const std::string& path);

  // Subtitles. Only times with a dot before the milliseconds are read.
  static bool parse_srt_block(WStringView text, SubtitleBlock& block);
  static std::vector<SubtitleBlock> read_srt_content(std::string_view content);
  static WString normalizeTime(WStringView time);

  // Rewrites the file with its cues by start time and without numbers. When false, the file is
  // as it was.
  static bool sort_srt_subtitle_file(const WString& path);
};

}  // namespace utility::fs
