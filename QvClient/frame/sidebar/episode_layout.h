#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/ui/episode_titles.h"
#include "platform/base/text.h"

// How the side panel lays out a drama's episodes, once each has its class (ui/episode_titles.h):
// where the short list begins so that the playing episode is in sight, and which episodes share a
// row. Pure functions of the list, so any thread.

// Units of a row of square tiles.
inline constexpr int kRowUnits = 6;
// How many rows the panel shows beside the video; "more" shows all.
inline constexpr int kSideRows = 3;

// An episode counts only with an id.
inline bool IsValidEpisode(const channel::EpisodeStruct& episode) {
  return episode.id > 0;
}

// The number of entries to pass over so that the playing episode lies in the third row of the
// short list; 0 when it lies in the first three rows, is not in the list, or nothing plays.
int FindStartIndex(const std::vector<channel::EpisodeStruct>& episodes, const std::string& playing);

struct EpisodeRows {
  // Indices into the episode list, row by row.
  std::vector<std::vector<int>> rows;
  // Those rows that hold a two-line title.
  int tall_rows = 0;
  bool all_shown = true;
};

// Square and double tiles, six units a row. `limited` stops at three rows.
EpisodeRows PlanShortRows(const std::vector<channel::EpisodeStruct>& episodes, int start,
                          bool limited);
// One episode a row.
EpisodeRows PlanLongRows(const std::vector<channel::EpisodeStruct>& episodes, int start,
                         bool limited);

// The drama's tag line as the panel's pages show it: that of the headings, cut to 18 characters
// and "...".
WString FormatTagLine(const channel::DramaInfoStruct& drama);
