#include "QvClient/model/watch_history_model.h"

#include <algorithm>

#include "QvClient/data/local/local_data.h"

CWatchHistoryModel& CWatchHistoryModel::GetInstance() {
  static CWatchHistoryModel model;
  return model;
}

channel::HistoryList CWatchHistoryModel::GetList() const {
  return local_data::GetHistoryList(false);
}

std::optional<WatchedEpisode> CWatchHistoryModel::FindDrama(int drama_id) const {
  const channel::HistoryList history = GetList();
  const auto entry =
      std::ranges::find(history, std::to_string(drama_id), &channel::HistoryAlbumStruct::seasonId);
  if (entry == history.end()) return std::nullopt;
  return WatchedEpisode{entry->episodeId, entry->seekToPosition};
}

int CWatchHistoryModel::FindEpisodePosition(const std::string& episode_id) const {
  if (episode_id.empty()) return 0;
  const channel::HistoryList history = GetList();
  const auto found =
      std::ranges::find(history, episode_id, &channel::HistoryAlbumStruct::episodeId);
  return found == history.end() ? 0 : found->seekToPosition;
}

void CWatchHistoryModel::Record(const channel::HistoryAlbumStruct& entry) {
  local_data::AddHistory(entry);
  changed_.Emit();
}

void CWatchHistoryModel::Reload() {
  local_data::GetHistoryList(true);
  changed_.Emit();
}

void CWatchHistoryModel::Clear() {
  local_data::ClearHistory();
  changed_.Emit();
}

void CWatchHistoryModel::Save(bool now) const {
  local_data::SaveHistory(now);
}
