#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/channel/drama.h"

// What the episode lists of the side panel and of the download picker share: how wide a tile an
// episode's title needs, and the tags under a drama's title. Each list's widths and font are the
// skin's; the rule that turns them into tiles is this one. Pure functions, so any thread, except
// that reading the skin and measuring in a font are the kit's, on the UI thread.

// How wide an episode's tile is, by the width of its title on one line.
enum EpisodeClass : int {
  kEpisodeNarrow = 0,   // No title, or one that fits a square tile.
  kEpisodeShort = 1,    // A double tile.
  kEpisodeMedium = 2,   // A double tile.
  kEpisodeLong = 3,     // A row of its own.
  kEpisodeTwoLine = 4,  // A row of its own, on two lines.
};

// The widest title, in pixels, of each class below kEpisodeTwoLine, and the font it is measured in.
struct EpisodeTitleWidths {
  int narrow = 0;
  int short_title = 0;
  int medium = 0;
  int long_title = 0;
  std::string font;
};

// The skin's classes that hold each list's widths and font.
inline constexpr char kSidePanelTitles[] = "episode_titles_side_panel";
inline constexpr char kDownloadPickerTitles[] = "episode_titles_download_picker";
// UI thread only.
EpisodeTitleWidths GetEpisodeTitleWidths(std::string_view skin_class);

int ClassOfTitleWidth(int width, const EpisodeTitleWidths& widths);

inline bool IsLongEpisodeClass(int display_class) {
  return display_class == kEpisodeLong || display_class == kEpisodeTwoLine;
}

// The title's width in pixels.
using MeasureTitle = std::function<int(const std::string& title)>;

// Sets each episode's displayClass. Answers whether every episode gets a row of its own: only when
// all have titles and one is too wide for a double tile. Without every title a list of rows would
// look broken, so long titles then take a double tile.
bool ClassifyEpisodes(std::vector<channel::EpisodeStruct>& episodes,
                      const EpisodeTitleWidths& widths, const MeasureTitle& measure);
// With the widths of that class of the skin, measured in its font. UI thread only.
bool ClassifyEpisodes(std::vector<channel::EpisodeStruct>& episodes, std::string_view skin_class);

// "2024 / 中国大陆 / 古装": year, area, and every genre that a "/" ends; what follows the last "/"
// is left out. Uncut, in UTF-8.
std::string FormatHeadingTags(const channel::DramaInfoStruct& drama);
