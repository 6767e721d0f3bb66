#pragma once

#include <array>
#include <string>
#include <string_view>

namespace local_service {

struct Language {
  std::string_view code;
  std::string_view name;
  std::array<std::string_view, 4> lines;
};

inline constexpr Language kLanguages[] = {
    {"zh",
     "简体中文",
     {"风停了，我们出发吧。", "你还记得回去的路吗？", "记得，跟着光走就好。", "那就别回头。"}},
    {"tc",
     "繁體中文",
     {"風停了，我們出發吧。", "你還記得回去的路嗎？", "記得，跟著光走就好。", "那就別回頭。"}},
    {"en",
     "English",
     {"The wind has dropped. Let's go.", "Do you remember the way back?",
      "I do. We follow the light.", "Then don't look back."}},
};

// "/subtitles/<episode>/<language>.srt". All episodes have the same text.
std::string SubtitlePath(const Language& language, long long episode_id);

// A cue every four seconds, with a dot before the milliseconds.
std::string SubtitleText(const Language& language);

}  // namespace local_service
