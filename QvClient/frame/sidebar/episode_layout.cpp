/*
 * Packs a drama's episodes greedily into rows of six units, keeping list order, and cuts the tag
 * line to length. FindStartIndex picks where a short list begins, and the planners take such a
 * start and return rows of indices into the same vector. Nothing is kept between calls, and
 * entries without a valid id take no room.
 */
#include "QvClient/frame/sidebar/episode_layout.h"

#include <algorithm>

namespace {

constexpr std::size_t kTagLineLength = 18;

// What an episode takes of a row when the playing one is looked for.
int PlacementUnits(const channel::EpisodeStruct& episode) {
  switch (episode.displayClass) {
    case kEpisodeShort:
    case kEpisodeMedium:
      return 2;
    case kEpisodeLong:
    case kEpisodeTwoLine:
      return kRowUnits;
    default:
      return 1;
  }
}

// What it takes in the grid of square tiles, where no title has a row of its own.
int TileUnits(const channel::EpisodeStruct& episode) {
  // Long and two-line classes count as one unit here, though PlacementUnits gives them a whole
  // row.
  return episode.displayClass == kEpisodeShort || episode.displayClass == kEpisodeMedium ? 2 : 1;
}

}  // namespace

int FindStartIndex(const std::vector<channel::EpisodeStruct>& episodes,
                   const std::string& playing) {
  if (playing.empty()) return 0;
  int row = 0;
  int free = kRowUnits;
  int playing_row = -1;
  for (const channel::EpisodeStruct& episode : episodes) {
    if (!IsValidEpisode(episode)) continue;
    const int units = PlacementUnits(episode);
    // An episode never splits across rows: after four single tiles, a six-unit one leaves two
    // units empty and opens the next row.
    if (free < units) {
      ++row;
      free = kRowUnits;
    }
    free -= units;
    if (episode.sid == playing) {
      playing_row = row;
      break;
    }
  }
  // Also catches -1, left when the playing id was not found.
  if (playing_row < kSideRows) return 0;

  // Counts the episodes before the row two above the playing one.
  int start = 0;
  row = 0;
  free = kRowUnits;
  for (const channel::EpisodeStruct& episode : episodes) {
    if (!IsValidEpisode(episode)) continue;
    const int units = PlacementUnits(episode);
    if (free < units) {
      ++row;
      free = kRowUnits;
      // Leaves before counting this row's first episode. With single tiles and the 20th playing,
      // playing_row is 3, the break comes at row 1, and start is 6.
      if (row == playing_row - 2) break;
    }
    free -= units;
    ++start;
  }
  return start;
}

EpisodeRows PlanShortRows(const std::vector<channel::EpisodeStruct>& episodes, int start,
                          bool limited) {
  EpisodeRows plan;
  std::vector<int> row;
  int free = kRowUnits;
  for (int index = std::max(start, 0); index < std::ssize(episodes); ++index) {
    const channel::EpisodeStruct& episode = episodes[index];
    if (!IsValidEpisode(episode)) continue;
    const int units = TileUnits(episode);
    if (free < units) {
      plan.rows.push_back(std::move(row));
      // A moved-from vector has unspecified contents, so it is cleared before reuse.
      row.clear();
      // Tested only when another episode needs a fourth row, so exactly three full rows still
      // count as all shown.
      if (limited && std::ssize(plan.rows) == kSideRows) {
        plan.all_shown = false;
        return plan;
      }
      free = kRowUnits;
    }
    row.push_back(index);
    free -= units;
  }
  if (!row.empty()) plan.rows.push_back(std::move(row));
  return plan;
}

EpisodeRows PlanLongRows(const std::vector<channel::EpisodeStruct>& episodes, int start,
                         bool limited) {
  EpisodeRows plan;
  int visited = 0;
  for (int index = std::max(start, 0); index < std::ssize(episodes); ++index) {
    ++visited;
    const channel::EpisodeStruct& episode = episodes[index];
    if (!IsValidEpisode(episode)) continue;
    plan.rows.push_back({index});
    if (episode.displayClass == kEpisodeTwoLine) ++plan.tall_rows;
    if (limited && std::ssize(plan.rows) == kSideRows) {
      plan.all_shown = false;
      break;
    }
  }
  // Undoes the false set above when the third row used the last entry. With a start above 0,
  // visited cannot reach the list's size, so the flag stays as the loop left it.
  if (visited == std::ssize(episodes)) plan.all_shown = true;
  return plan;
}

WString FormatTagLine(const channel::DramaInfoStruct& drama) {
  const WString text = nbase::Utf8ToWide(FormatHeadingTags(drama));
  if (text.size() <= kTagLineLength) return text;
  return WString(nbase::CutText(text, kTagLineLength)) + u"...";
}
