#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/text.h"

// The contents of the settings file. The members carry the names of its keys.
namespace env {

struct DanmuSettingsStruct {
  int danmu_switch = 0;    // 0 all, 1 selected, 2 off.
  int display_area = 1;    // Level 1 to 4.
  int transparency = 100;  // Opacity, 40 to 100 percent.
  int ttl_level = 3;       // Speed level 1 to 5.
  int font_size = 3;       // Level 1 to 5.
  std::vector<std::string> fitler_words;

  bool operator==(const DanmuSettingsStruct&) const = default;
};

struct AppSettingsStruct {
  int auto_run = 1;
  int main_popup_times_day = 3;
  std::string client_id;
  WString video_cache_dir;
  int disable_gpu_danmu = 0;

  bool operator==(const AppSettingsStruct&) const = default;
};

struct PlayerSettingsStruct {
  int volume = 100;
  std::int64_t retry_ts = 0;  // Marks the day whose stall retries are used up.

  bool operator==(const PlayerSettingsStruct&) const = default;
};

struct SubtitleSettingsStruct {
  int mode = 0;  // 2 is off.
  std::string name;

  bool operator==(const SubtitleSettingsStruct&) const = default;
};

struct ClientSettingsStruct {
  DanmuSettingsStruct danmu;
  AppSettingsStruct app;
  PlayerSettingsStruct player;
  SubtitleSettingsStruct subtitle;
  std::string domain;  // The API domain last chosen.

  bool operator==(const ClientSettingsStruct&) const = default;
};

struct SettingsRead {
  ClientSettingsStruct settings;
  // The keys that could not be read, as "group.key", "group" for a group that is no object, or
  // "*" for text that is no settings record at all.
  std::vector<std::string> unread;
};

// Damaged text, or a missing group, gives the defaults. Each key is read apart: one of the wrong
// kind keeps its default and costs no other. A missing key reads as zero.
SettingsRead ReadSettings(const std::string& text);
ClientSettingsStruct ParseSettings(const std::string& text);

std::string SerializeSettings(const ClientSettingsStruct& settings);

}  // namespace env
