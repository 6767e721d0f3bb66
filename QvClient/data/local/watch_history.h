#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "QvClient/data/channel/history.h"
#include "QvClient/data/local/database.h"
#include "QvClient/data/local/write_queue.h"

namespace local_data {

// The watch history in memory, newest first, and its mirror in the database. Any thread.
//
// A change shows in memory at once and is written a little later, on the database thread, so that
// playback never waits for the disk. Writes keep their order, and every read of the database first
// catches up with them.
class WatchHistory {
 public:
  // Whose rows count, in order of precedence.
  using Owners = std::vector<std::string>;

  // Tasks on the database thread refer to the history, so it must outlive that thread.
  explicit WatchHistory(Database& database) : database_(database), writes_(database) {}

  channel::HistoryList Get() const;
  void Set(channel::HistoryList history);

  // Keeps the list in memory when the database cannot be read.
  void Reload(const Owners& owners);
  bool LoadNotUploaded(const Owners& owners, channel::HistoryList& history);

  void Add(const channel::HistoryList& entries);
  void SetState(const Owners& owners, const std::vector<std::string>& season_ids,
                channel::HistoryState state);
  void Save();
  void Clear();

  // Does the waiting writes on the calling thread.
  void Flush() { writes_.Flush(); }

 private:
  // Needs mutex_, so that writes queue in the order of the changes.
  void WriteLater(std::chrono::milliseconds delay, Database::Work write);

  bool Load(const Owners& owners, std::string_view condition, channel::HistoryList& history);

  Database& database_;
  WriteQueue writes_;
  mutable std::mutex mutex_;
  channel::HistoryList history_;  // Guarded by mutex_.
};

}  // namespace local_data
