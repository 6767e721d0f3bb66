#include "QvClient/data/local/local_data.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/local/database.h"
#include "QvClient/data/local/schema.h"
#include "QvClient/data/local/search_history.h"
#include "QvClient/data/local/watch_history.h"
#include "QvClient/data/local/write_queue.h"
#include "platform/os/file.h"

using channel::DownloadTask;
using channel::DownloadTaskState;
using channel::HistoryAlbumStruct;
using channel::HistoryList;
using namespace local_data;

namespace {

template <typename Record>
bool Load(Database& database, const std::string& failure, const Table<Record>& table,
          const std::string& condition, const Values& parameters, std::vector<Record>& records) {
  records.clear();
  return database.Run(failure,
                      [&](Connection& db) { records = table.Select(db, condition, parameters); });
}

// TIMESTAMP has whole seconds, so the episodes that one click queues need the row's number too.
constexpr char kOldestFirst[] = " ORDER BY TIMESTAMP, rowid";

// Each way of updating a task writes the columns up to one of these.
constexpr std::string_view kChangingColumns[] = {
    "STATE",        "FILESIZE", "DOWNLOADED_SIZE", "SRC_URL",
    "DOWNLOAD_URL", "ETAG",     "LOCAL_PATH",      "EXTRA_DATA",
};

void UpdateTask(WriteQueue& writes, const std::string& method, const DownloadTask& task,
                std::string_view last_column) {
  const std::span columns(std::begin(kChangingColumns),
                          std::ranges::find(kChangingColumns, last_column) + 1);
  writes.Post("CLocalData::" + method + " update download task failed, " + task.episodeId,
              [task, columns](Connection& db) { kDownload.Update(db, task, columns); });
}

std::string Describe(const std::string& uid, DownloadTaskState state) {
  return "uid=" + uid + ", state=" + ToText(state);
}

}  // namespace

CLocalData& CLocalData::GetInstance() {
  static CLocalData instance;
  return instance;
}

CLocalData::CLocalData()
    : database_(std::make_unique<Database>()),
      watch_history_(std::make_unique<WatchHistory>(*database_)),
      search_history_(std::make_unique<SearchHistory>()),
      download_writes_(std::make_unique<WriteQueue>(*database_)) {}

CLocalData::~CLocalData() = default;

bool CLocalData::Open(Options options) {
  Close();
  search_history_->Open(options.search_history_path);
  const bool opened = database_->Open(options.database_path);
  {
    const std::lock_guard lock(mutex_);
    options_ = std::move(options);
  }
  if (opened) watch_history_->Reload(GetOwnerIds());
  return opened;
}

void CLocalData::Close() {
  watch_history_->Flush();
  download_writes_->Flush();
  watch_history_->Set({});
  database_->Close();
  search_history_->Close();
  const std::lock_guard lock(mutex_);
  options_ = {};
}

std::string CLocalData::GetOwnerId() const {
  return GetOwnerIds().front();
}

std::vector<std::string> CLocalData::GetOwnerIds() const {
  std::unique_lock lock(mutex_);
  const Options options = options_;
  lock.unlock();  // The callback takes locks of its own.
  const std::string user = options.signed_in_user ? options.signed_in_user() : "";
  if (user.empty()) return {options.client_id};
  return {user, options.client_id};
}

bool CLocalData::LoadNotUploadedHistory(HistoryList& history) {
  return watch_history_->LoadNotUploaded(GetOwnerIds(), history);
}

void CLocalData::UpdateHistoryUploadState(const std::vector<std::string>& season_ids,
                                          bool uploaded) {
  using enum channel::HistoryState;
  // The device's rows were sent with the user's; unmarked, they would be sent for ever.
  watch_history_->SetState(GetOwnerIds(), season_ids, uploaded ? kUploaded : kNotUploaded);
}

bool CLocalData::LoadPlayInfoFromDB(const std::string& uid, std::int64_t drama_id,
                                    const std::string& episode_id, HistoryAlbumStruct& info) {
  HistoryList rows;
  Load(*database_, "CLocalData::LoadPlayInfoFromDB load play info failed", kPlayInfo,
       "UID = ? AND SEASON_ID = ? AND EPISODE_ID = ?", {uid, ToText(drama_id), episode_id}, rows);
  if (rows.empty()) return false;
  info = std::move(rows.front());
  return true;
}

bool CLocalData::LoadPlayInfoFromDB(const std::string& uid, std::int64_t drama_id,
                                    HistoryList& episodes) {
  return Load(*database_, "CLocalData::LoadPlayInfoFromDB load play info failed", kPlayInfo,
              "UID = ? AND SEASON_ID = ? ORDER BY EPISODE", {uid, ToText(drama_id)}, episodes);
}

bool CLocalData::InsertPlayInfoIntoDB(const HistoryAlbumStruct& info) {
  return database_->Run("CLocalData::InsertPlayInfoIntoDB insert play info failed",
                        [&](Connection& db) { kPlayInfo.Insert(db, info); });
}

bool CLocalData::SavePlayInfoToDB(const HistoryAlbumStruct& info) {
  return database_->Run("CLocalData::SavePlayInfoToDB save play info failed",
                        [&](Connection& db) { kPlayInfo.Update(db, info); });
}

bool CLocalData::InsertTryWatchRecord(const channel::TryWatch4KStruct& trial) {
  return database_->Run("CLocalData::InsertTryWatchRecord insert trial failed",
                        [&](Connection& db) { kTry4k.Replace(db, trial); });
}

bool CLocalData::LoadTryWatchDataInSeconds(std::vector<channel::TryWatch4KStruct>& trials,
                                           int seconds) {
  return Load(*database_, "CLocalData::LoadTryWatchDataInSeconds load trials failed", kTry4k,
              "TIMESTAMP >= datetime(?, ?) ORDER BY TIMESTAMP DESC, rowid DESC",
              {LocalNow(), "-" + ToText(seconds) + " seconds"}, trials);
}

bool CLocalData::InsertPopupInfoIntoDB(const channel::PopupWindowItemStruct& popup) {
  return database_->Run("CLocalData::InsertPopupInfoIntoDB insert popup failed",
                        [&](Connection& db) { kPopup.Replace(db, popup); });
}

bool CLocalData::LoadPopupsShownToday(std::vector<channel::PopupWindowItemStruct>& popups) {
  return Load(*database_, "CLocalData::LoadPopupsShownToday load popups failed", kPopup,
              std::string("date(TIMESTAMP) = date(?)") + kOldestFirst, {LocalNow()}, popups);
}

bool CLocalData::InsertDownloadTask(const DownloadTask& task) {
  download_writes_->Flush();
  return database_->Run(
      "CLocalData::InsertDownloadTask insert download task failed, " + task.episodeId,
      [&](Connection& db) { kDownload.Insert(db, task); });
}

bool CLocalData::LoadAllDownloadTasks(const std::string& uid, const std::string& season_id,
                                      DownloadTasks& tasks) {
  download_writes_->Flush();
  return Load(*database_, "CLocalData::LoadAllDownloadTasks load download task failed, uid=" + uid,
              kDownload, std::string("UID = ? AND SEASON_ID = ?") + kOldestFirst, {uid, season_id},
              tasks);
}

bool CLocalData::LoadDownloadTasks(const std::string& uid, DownloadTaskState state,
                                   DownloadTasks& tasks) {
  download_writes_->Flush();
  return Load(
      *database_,
      "CLocalData::LoadDownloadTasks load download task by state failed, " + Describe(uid, state),
      kDownload, std::string("UID = ? AND STATE = ?") + kOldestFirst, {uid, ToText(state)}, tasks);
}

bool CLocalData::LoadDownloadTasksNotState(const std::string& uid, DownloadTaskState state,
                                           DownloadTasks& tasks) {
  download_writes_->Flush();
  return Load(*database_,
              "CLocalData::LoadDownloadTasksNotState load download task by state failed, " +
                  Describe(uid, state),
              kDownload, std::string("UID = ? AND STATE <> ?") + kOldestFirst, {uid, ToText(state)},
              tasks);
}

bool CLocalData::LoadEveryDownloadTask(DownloadTasks& tasks) {
  download_writes_->Flush();
  return Load(*database_, "CLocalData::LoadEveryDownloadTask load download tasks failed", kDownload,
              std::string("1") + kOldestFirst, {}, tasks);
}

bool CLocalData::LoadOtherTasksOfFile(const DownloadTask& task, DownloadTasks& tasks) {
  download_writes_->Flush();
  return Load(*database_,
              "CLocalData::LoadOtherTasksOfFile load download tasks failed, " + task.episodeId,
              kDownload,
              std::string("LOCAL_PATH = ? AND NOT (UID = ? AND EPISODE_ID = ? AND QUALITY = ?)") +
                  kOldestFirst,
              {task.localPath, task.uid, task.episodeId, task.quality}, tasks);
}

void CLocalData::UpdateDownloadTaskState(const DownloadTask& task) {
  UpdateTask(*download_writes_, __func__, task, "STATE");
}

void CLocalData::UpdateDownloadTask(const DownloadTask& task) {
  UpdateTask(*download_writes_, __func__, task, "ETAG");
}

void CLocalData::StartDownloadTask(const DownloadTask& task) {
  UpdateTask(*download_writes_, __func__, task, "LOCAL_PATH");
}

void CLocalData::ResetDownloadTask(const DownloadTask& task) {
  UpdateTask(*download_writes_, __func__, task, "EXTRA_DATA");
}

bool CLocalData::DeleteDownloadTask(const DownloadTask& task) {
  download_writes_->Flush();
  return database_->Run(
      "CLocalData::DeleteDownloadTask delete download task failed, " + task.episodeId,
      [&](Connection& db) {
        kDownload.Delete(db, "UID = ? AND SEASON_ID = ? AND EPISODE_ID = ? AND QUALITY = ?",
                         {task.uid, task.seasonId, task.episodeId, task.quality});
      });
}

bool CLocalData::DeleteDownloadTaskAndFile(const DownloadTask& task, const std::string& file) {
  DownloadTasks holders;
  if (!file.empty() && !task.localPath.empty() && !LoadOtherTasksOfFile(task, holders)) {
    return false;
  }
  if (!holders.empty()) {
    LOG(INFO) << "CLocalData::DeleteDownloadTaskAndFile keeps " << file << ", which the row of "
              << holders.front().uid << " names";
  } else if (!file.empty() && !os::RemoveFile(file)) {
    LOG(ERROR) << "CLocalData::DeleteDownloadTaskAndFile delete file failed: episode:"
               << task.episodeId << " " << file;
    return false;
  }
  return DeleteDownloadTask(task);
}

bool CLocalData::CleanDownloadTasks(const std::string& uid, DownloadTaskState state) {
  download_writes_->Flush();
  return database_->Run(
      "CLocalData::CleanDownloadTasks clean download tasks failed, " + Describe(uid, state),
      [&](Connection& db) {
        kDownload.Delete(db, "UID = ? AND STATE = ?", {uid, ToText(state)});
      });
}

bool CLocalData::CleanDownloadTasksNotState(const std::string& uid, DownloadTaskState state) {
  download_writes_->Flush();
  return database_->Run(
      "CLocalData::CleanDownloadTasksNotState clean download tasks failed, " + Describe(uid, state),
      [&](Connection& db) {
        kDownload.Delete(db, "UID = ? AND STATE <> ?", {uid, ToText(state)});
      });
}

namespace local_data {

HistoryList GetHistoryList(bool reload) {
  CLocalData& store = CLocalData::GetInstance();
  if (reload) store.watch_history().Reload(store.GetOwnerIds());
  return store.watch_history().Get();
}

void SetHistoryList(HistoryList history) {
  CLocalData::GetInstance().watch_history().Set(std::move(history));
}

void AddHistory(const HistoryAlbumStruct& entry) {
  AddHistoryList({entry});
}

void AddHistoryList(HistoryList entries) {
  CLocalData& store = CLocalData::GetInstance();
  const std::string owner = store.GetOwnerId();
  for (HistoryAlbumStruct& entry : entries) {
    if (entry.uid.empty()) entry.uid = owner;
  }
  store.watch_history().Add(entries);
}

void SaveHistory(bool now) {
  WatchHistory& history = CLocalData::GetInstance().watch_history();
  history.Save();
  if (now) history.Flush();
}

void ClearHistory() {
  CLocalData::GetInstance().watch_history().Clear();
}

std::vector<WString> GetSearchHistory() {
  return CLocalData::GetInstance().search_history().Get();
}

void AddSearchHistory(const WString& keyword) {
  CLocalData::GetInstance().search_history().Add(keyword);
}

bool ClearSearchHistory() {
  return CLocalData::GetInstance().search_history().Clear();
}

}  // namespace local_data
