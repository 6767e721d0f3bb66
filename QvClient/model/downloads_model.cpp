/*
 * Passes the store's rows through and keeps in shown_tasks_ one entry for each user, episode and
 * quality, with what its row last showed. Show, ShowRefusal, ShowProgress and ShowSpeed start from
 * Current, alter the fields they are about and hand the result to Update, while List builds its
 * entry afresh. Update stores the entry and emits shown_ only for a new entry or a visible
 * difference. shown_tasks_ has no lock, so these calls and Shown belong on the UI thread.
 */
#include "QvClient/model/downloads_model.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/local/local_data.h"

using channel::DownloadTask;
using channel::DownloadTaskState;

namespace {

// What a row draws differs: its look, its numbers, or for a listed task the state it shows.
bool Differs(const DownloadShown& before, const DownloadShown& after) {
  // The state counts only under kListed, where the row's look comes from it; under another look a
  // changed state alone emits nothing.
  return before.look != after.look || before.done != after.done || before.total != after.total ||
         before.speed != after.speed || before.message != after.message ||
         (after.look == DownloadLook::kListed && before.task.state != after.task.state) ||
         before.task.title != after.task.title || before.task.sort != after.task.sort ||
         before.task.cover != after.task.cover;
}

// Whether an entry holds the task with the key's user, episode and quality.
auto OfTask(const DownloadTask& key) {
  return [&key](const DownloadShown& entry) { return entry.task.IsSameTask(key); };
}

}  // namespace

CDownloadsModel& CDownloadsModel::GetInstance() {
  static CDownloadsModel model;
  return model;
}

int CDownloadsModel::Add(const std::vector<DownloadTask>& tasks) {
  std::vector<DownloadTask> stored;
  for (const DownloadTask& task : tasks) {
    // A second row of the same user, episode and quality is refused by the store.
    const bool inserted = CLocalData::GetInstance().InsertDownloadTask(task);
    LOG(INFO) << "CDownloadsModel::Add InsertDownloadTask " << (inserted ? "succeed:" : "failed:")
              << task.title << task.episodeId;
    if (inserted) stored.push_back(task);
  }
  if (stored.empty()) return 0;
  added_.Emit(stored);
  // With three tasks of which the second is refused, stored holds the first and third, kAdded
  // carries the third and the answer is 2.
  changed_.Emit(Change::kAdded, stored.back());
  return static_cast<int>(stored.size());
}

std::optional<std::vector<DownloadTask>> CDownloadsModel::ReadSeason(
    const std::string& uid, const std::string& season_id) const {
  std::vector<DownloadTask> tasks;
  if (!CLocalData::GetInstance().LoadAllDownloadTasks(uid, season_id, tasks)) {
    LOG(ERROR) << "CDownloadsModel::ReadSeason load download task of" << uid << "failed.";
    return std::nullopt;
  }
  return tasks;
}

std::optional<std::vector<DownloadTask>> CDownloadsModel::ReadFinished(
    const std::string& uid) const {
  std::vector<DownloadTask> tasks;
  if (!CLocalData::GetInstance().LoadDownloadTasks(uid, DownloadTaskState::kFinished, tasks)) {
    LOG(ERROR) << "CDownloadsModel::ReadFinished load downloaded task of " << uid << " failed.";
    return std::nullopt;
  }
  return tasks;
}

bool CDownloadsModel::DeleteFinished(const DownloadTask& task) const {
  if (!CLocalData::GetInstance().DeleteDownloadTaskAndFile(task, task.localPath)) {
    LOG(ERROR) << "CDownloadsModel::DeleteFinished delete downloaded task failed:" << task.seasonId
               << task.episodeId << task.quality;
    return false;
  }
  return true;
}

bool CDownloadsModel::CleanFinished(const std::string& uid) const {
  return CLocalData::GetInstance().CleanDownloadTasks(uid, DownloadTaskState::kFinished);
}

DownloadShown CDownloadsModel::Current(const DownloadTask& task) const {
  DownloadShown current = Shown(task).value_or(DownloadShown{});
  // The remembered entry may hold an older copy of the task, so the caller's takes its place; a
  // task with no entry starts as kListed with zero bytes.
  current.task = task;
  return current;
}

void CDownloadsModel::Update(const DownloadShown& next) {
  const auto found = std::ranges::find_if(shown_tasks_, OfTask(next.task));
  if (found == shown_tasks_.end()) {
    shown_tasks_.push_back(next);
  } else {
    // Compared before the overwrite, which would make both sides equal. The entry is stored even
    // when nothing visible differs, so fields outside the comparison stay current.
    const bool differs = Differs(*found, next);
    *found = next;
    if (!differs) return;
  }
  shown_.Emit(next);
}

void CDownloadsModel::Show(const DownloadTask& task, DownloadLook look) {
  DownloadShown next = Current(task);
  next.look = look;
  // done and total stay as they were, so a paused row keeps its progress.
  next.speed.clear();
  next.message.clear();
  Update(next);
}

void CDownloadsModel::ShowRefusal(const DownloadTask& task, const WString& message) {
  DownloadShown next = Current(task);
  next.look = DownloadLook::kRefused;
  next.speed.clear();
  next.message = message;
  Update(next);
}

void CDownloadsModel::List(const DownloadTask& task, std::int64_t done) {
  // speed and message are left out and so become empty, which drops an earlier refusal's words.
  Update({.task = task, .look = DownloadLook::kListed, .done = done, .total = task.fileSize});
}

void CDownloadsModel::ShowProgress(const DownloadTask& task, std::int64_t done,
                                   std::int64_t total) {
  // Look, speed and message carry over, so progress that arrives between two speed readings leaves
  // the row's look alone.
  DownloadShown next = Current(task);
  next.done = done;
  next.total = total;
  Update(next);
}

void CDownloadsModel::ShowSpeed(const DownloadTask& task, const WString& speed) {
  DownloadShown next = Current(task);
  next.look = DownloadLook::kSpeed;
  next.speed = speed;
  Update(next);
}

std::optional<DownloadShown> CDownloadsModel::Shown(const DownloadTask& key) const {
  const auto found = std::ranges::find_if(shown_tasks_, OfTask(key));
  if (found == shown_tasks_.end()) return std::nullopt;
  return *found;
}

void CDownloadsModel::Forget(const DownloadTask& key) {
  // An invalid key empties the list and returns before any comparison. Neither path emits a
  // signal.
  if (!key.IsValid()) return shown_tasks_.clear();
  std::erase_if(shown_tasks_, OfTask(key));
}
