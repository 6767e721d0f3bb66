/*
 * Looks a drama up by its id as text, so 42 finds the seasonId "42"; the first match wins, and
 * without one both outputs keep their values.
 */
#include "QvClient/frame/main/drama_history.h"

#include <algorithm>

#include "QvClient/data/local/local_data.h"

bool CDramaHistory::GetDramaHistory(int drama_id, std::string& episode_id, int& position_ms) const {
  const channel::HistoryList history = local_data::GetHistoryList(false);
  const auto entry =
      std::ranges::find(history, std::to_string(drama_id), &channel::HistoryAlbumStruct::seasonId);
  if (entry == history.end()) return false;
  episode_id = entry->episodeId;
  position_ms = entry->seekToPosition;
  return true;
}
