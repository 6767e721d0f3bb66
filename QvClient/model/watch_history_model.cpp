/*
 * Answers lookups from the history list in local_data and from the local database, and emits
 * changed_ after the list has been altered, so a subscriber that reads at once finds the new
 * entries. The service's pages enter through MergeServicePage, guarded by generation_: the caller
 * takes the number before it asks and hands it back with the page. Marking entries as uploaded and
 * saving emit nothing.
 */
#include "QvClient/model/watch_history_model.h"

#include <algorithm>
#include <limits>

#include "QvClient/data/local/local_data.h"

CWatchHistoryModel& CWatchHistoryModel::GetInstance() {
  static CWatchHistoryModel model;
  return model;
}

channel::HistoryList CWatchHistoryModel::GetList() const {
  return local_data::GetHistoryList(false);
}

std::optional<WatchedEpisode> CWatchHistoryModel::FindDrama(std::int64_t drama_id) const {
  const channel::HistoryList history = GetList();
  // Drama 42 is searched as the text "42", since entries hold their season id as a string.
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

int CWatchHistoryModel::GetPlayedMs(const std::string& owner, std::int64_t drama_id) const {
  channel::HistoryList episodes;
  if (!CLocalData::GetInstance().LoadPlayInfoFromDB(owner, drama_id, episodes)) return 0;
  long long played = 0;
  // Negative times count as 0, and the 64-bit sum is capped: 2,000,000,000 and 1,000,000,000 give
  // 2,147,483,647 instead of overflowing an int.
  for (const auto& episode : episodes) played += std::max(episode.realPlayTime, 0);
  return static_cast<int>(std::min<long long>(played, std::numeric_limits<int>::max()));
}

void CWatchHistoryModel::Record(const channel::HistoryAlbumStruct& entry) {
  local_data::AddHistory(entry);
  changed_.Emit();
}

void CWatchHistoryModel::Reload() {
  // Raised before the signal, so a page that a subscriber asks for in response already carries the
  // new number.
  ++generation_;
  local_data::GetHistoryList(true);
  changed_.Emit();
}

void CWatchHistoryModel::Clear() {
  ++generation_;
  local_data::ClearHistory();
  changed_.Emit();
}

std::optional<CWatchHistoryModel::Merged> CWatchHistoryModel::MergeServicePage(
    channel::HistoryList page, std::uint64_t generation, const std::string& owner) {
  // A page asked for under 3 is dropped here when a Clear has since made it 4, before anything is
  // written.
  if (generation != generation_) return std::nullopt;
  // Stamped before the merge, so that the entries taken from the page already carry the owner.
  for (channel::HistoryAlbumStruct& entry : page) entry.uid = owner;
  Merged merged;
  channel::HistoryList replaced;
  merged.list = channel::historyparser::MergeHistory(page, local_data::GetHistoryList(true),
                                                     merged.added, replaced);
  local_data::AddHistoryList(merged.added);
  local_data::SetHistoryList(merged.list);
  local_data::SaveHistory(false);
  changed_.Emit();
  return merged;
}

channel::HistoryList CWatchHistoryModel::GetNotUploaded() const {
  channel::HistoryList waiting;
  CLocalData::GetInstance().LoadNotUploadedHistory(waiting);
  return waiting;
}

void CWatchHistoryModel::MarkUploaded(const std::vector<std::string>& season_ids) {
  if (season_ids.empty()) return;
  CLocalData::GetInstance().UpdateHistoryUploadState(season_ids, true);
  local_data::SaveHistory(false);
}

void CWatchHistoryModel::Save(bool now) const {
  local_data::SaveHistory(now);
}
