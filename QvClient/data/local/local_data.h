#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/data/channel/history.h"
#include "QvClient/data/channel/popup.h"
#include "platform/base/text.h"

namespace local_data {
class Database;
class SearchHistory;
class WatchHistory;
class WriteQueue;
}  // namespace local_data

// What the client keeps between runs, apart from its settings. Any thread.
//
// A method that answers bool logs a database error and answers false, as it does while the store
// is closed. One that fills a list empties it first.
class CLocalData {
 public:
  struct Options {
    std::string database_path;
    std::string search_history_path;
    // Owns what is watched while nobody is signed in.
    std::string client_id;
    // The signed-in user's id in decimal; empty when there is none.
    std::function<std::string()> signed_in_user;
  };

  static CLocalData& GetInstance();

  // Loads both histories. A corrupt database is renamed and a new one takes its place.
  bool Open(Options options);

  // Writes whatever still waits for the database thread.
  void Close();

  // The signed-in user's id, else the client id.
  std::string GetOwnerId() const;

  // The watch history, one entry for each season; see also the functions of `local_data` below.

  // The user's entries that the service lacks, then the device's for other seasons.
  bool LoadNotUploadedHistory(channel::HistoryList& history);
  void UpdateHistoryUploadState(const std::vector<std::string>& season_ids, bool uploaded);

  // Play positions, one for each episode.

  // False, too, when the episode has none.
  bool LoadPlayInfoFromDB(const std::string& uid, std::int64_t drama_id,
                          const std::string& episode_id, channel::HistoryAlbumStruct& info);
  bool LoadPlayInfoFromDB(const std::string& uid, std::int64_t drama_id,
                          channel::HistoryList& episodes);
  bool InsertPlayInfoIntoDB(const channel::HistoryAlbumStruct& info);
  bool SavePlayInfoToDB(const channel::HistoryAlbumStruct& info);

  // 4K trials.

  bool InsertTryWatchRecord(const channel::TryWatch4KStruct& trial);
  // Those of every user of this machine, newest first.
  bool LoadTryWatchDataInSeconds(std::vector<channel::TryWatch4KStruct>& trials, int seconds);

  // Pop-ups.

  // Notes that the pop-up is being shown now.
  bool InsertPopupInfoIntoDB(const channel::PopupWindowItemStruct& popup);
  // Those shown since local midnight.
  bool LoadPopupsShownToday(std::vector<channel::PopupWindowItemStruct>& popups);

  // Downloads, known by user, episode and quality. Lists are oldest first.
  //
  // A task's progress is written on the database thread, in order, so that the transfers never wait
  // for the disk; a failed write is logged. Every read, insert and delete first catches up with
  // those writes, and answers on the calling thread.

  using DownloadTasks = std::vector<channel::DownloadTask>;

  // False when the user has that episode in that quality already.
  bool InsertDownloadTask(const channel::DownloadTask& task);
  bool LoadAllDownloadTasks(const std::string& uid, const std::string& season_id,
                            DownloadTasks& tasks);
  bool LoadDownloadTasks(const std::string& uid, channel::DownloadTaskState state,
                         DownloadTasks& tasks);
  bool LoadDownloadTasksNotState(const std::string& uid, channel::DownloadTaskState state,
                                 DownloadTasks& tasks);
  // Every user's.
  bool LoadEveryDownloadTask(DownloadTasks& tasks);
  // The rows of any user, other than the task's own, that name the task's file: two accounts that
  // download one episode in one quality share its name.
  bool LoadOtherTasksOfFile(const channel::DownloadTask& task, DownloadTasks& tasks);

  // Each writes what the one before it writes, and more.
  void UpdateDownloadTaskState(const channel::DownloadTask& task);
  void UpdateDownloadTask(const channel::DownloadTask& task);  // Sizes, addresses and etag.
  void StartDownloadTask(const channel::DownloadTask& task);   // The local path.
  void ResetDownloadTask(const channel::DownloadTask& task);   // The extra data.

  bool DeleteDownloadTask(const channel::DownloadTask& task);
  // Deletes the task's file, then its row. The file goes first: a row whose file is gone is
  // downloaded again, a file without a row stays on the disk for ever. A file that stays keeps
  // its row, and the answer is false. An empty `file` deletes only the row, and so does a file that
  // another row still names, which stays that row's.
  bool DeleteDownloadTaskAndFile(const channel::DownloadTask& task, const std::string& file);
  bool CleanDownloadTasks(const std::string& uid, channel::DownloadTaskState state);
  bool CleanDownloadTasksNotState(const std::string& uid, channel::DownloadTaskState state);

  // For the functions of `local_data`.
  std::vector<std::string> GetOwnerIds() const;  // The signed-in user, if any, then the device.
  local_data::WatchHistory& watch_history() { return *watch_history_; }
  local_data::SearchHistory& search_history() { return *search_history_; }

 private:
  CLocalData();
  ~CLocalData();

  mutable std::mutex mutex_;
  Options options_;  // Guarded by mutex_.
  const std::unique_ptr<local_data::Database> database_;
  const std::unique_ptr<local_data::WatchHistory> watch_history_;
  const std::unique_ptr<local_data::SearchHistory> search_history_;
  const std::unique_ptr<local_data::WriteQueue> download_writes_;
};

// The two histories that the store holds in memory, newest first. Any thread.
namespace local_data {

// `reload` first reads the user's entries from the database, and the device's for other seasons.
channel::HistoryList GetHistoryList(bool reload);
void SetHistoryList(channel::HistoryList history);

// Puts an entry first, in place of its season's older one, and stores it shortly. An entry without
// `uid` gets the present owner.
void AddHistory(const channel::HistoryAlbumStruct& entry);
void AddHistoryList(channel::HistoryList entries);

// Brings the stored rows of the first 200 entries up to date, `now` or shortly.
void SaveHistory(bool now);

// Forgets the history of every owner; the answer to the history-cleared event.
void ClearHistory();

// At most ten keywords.
std::vector<WString> GetSearchHistory();
void AddSearchHistory(const WString& keyword);
// False when the words could not be deleted, and stay.
bool ClearSearchHistory();

}  // namespace local_data
