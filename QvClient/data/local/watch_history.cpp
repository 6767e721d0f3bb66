#include "QvClient/data/local/watch_history.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "QvClient/data/local/schema.h"

namespace local_data {
namespace {

using channel::HistoryAlbumStruct;
using channel::HistoryList;
using std::chrono::milliseconds;

constexpr milliseconds kSaveDelay{40};
constexpr milliseconds kAddDelay{100};
constexpr milliseconds kClearDelay{100};
constexpr milliseconds kStateDelay{200};

constexpr std::size_t kMaxSavedEntries = 200;

}  // namespace

HistoryList WatchHistory::Get() const {
  const std::lock_guard lock(mutex_);
  return history_;
}

void WatchHistory::Set(HistoryList history) {
  const std::lock_guard lock(mutex_);
  history_ = std::move(history);
}

void WatchHistory::Reload(const Owners& owners) {
  HistoryList history;
  if (!Load(owners, "UID = ?", history)) return;
  std::ranges::stable_sort(history, channel::historyparser::CompareByLocalTime);
  Set(std::move(history));
}

bool WatchHistory::LoadNotUploaded(const Owners& owners, HistoryList& history) {
  return Load(owners, "UID = ? AND STATE = " + ToText(channel::HistoryState::kNotUploaded),
              history);
}

void WatchHistory::Add(const HistoryList& entries) {
  const std::lock_guard lock(mutex_);
  for (const HistoryAlbumStruct& entry : entries) {
    std::erase_if(history_, [&](const auto& old) { return old.seasonId == entry.seasonId; });
    history_.insert(history_.begin(), entry);
  }
  // Even a season that was listed may lack a row: the listed entry can be another owner's.
  WriteLater(kAddDelay, [entries](Connection& db) {
    for (const HistoryAlbumStruct& entry : entries) kPlayHistory.Replace(db, entry);
  });
}

void WatchHistory::SetState(const Owners& owners, const std::vector<std::string>& season_ids,
                            channel::HistoryState state) {
  const std::lock_guard lock(mutex_);
  for (HistoryAlbumStruct& entry : history_) {
    if (std::ranges::count(season_ids, entry.seasonId) > 0) entry.state = state;
  }
  WriteLater(kStateDelay, [=](Connection& db) {
    static constexpr std::string_view kState[] = {"STATE"};
    for (const std::string& owner : owners) {
      for (const std::string& season : season_ids) {
        kPlayHistory.Update(db, {.seasonId = season, .state = state, .uid = owner}, kState);
      }
    }
  });
}

void WatchHistory::Save() {
  const std::lock_guard lock(mutex_);
  if (history_.empty()) return;
  const auto end = history_.begin() + std::min(history_.size(), kMaxSavedEntries);
  WriteLater(kSaveDelay, [entries = HistoryList(history_.begin(), end)](Connection& db) {
    for (const HistoryAlbumStruct& entry : entries) kPlayHistory.Update(db, entry);
  });
}

void WatchHistory::Clear() {
  const std::lock_guard lock(mutex_);
  history_.clear();
  WriteLater(kClearDelay, [](Connection& db) { kPlayHistory.Delete(db, "TRUE", {}); });
}

void WatchHistory::WriteLater(milliseconds delay, Database::Work write) {
  writes_.Post("WatchHistory::Flush write history failed", std::move(write), delay);
}

bool WatchHistory::Load(const Owners& owners, std::string_view condition, HistoryList& history) {
  Flush();
  history.clear();
  return database_.Run("WatchHistory::Load load history failed", [&](Connection& db) {
    const std::string newest_first =
        std::string(condition) + " ORDER BY LOCAL_TIME DESC, rowid DESC";
    std::unordered_set<std::string> seasons;
    for (const std::string& owner : owners) {
      for (HistoryAlbumStruct& entry : kPlayHistory.Select(db, newest_first, {owner})) {
        if (seasons.insert(entry.seasonId).second) history.push_back(std::move(entry));
      }
    }
  });
}

}  // namespace local_data
