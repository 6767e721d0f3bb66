#include "QvClient/downloads/download_queue.h"

#include <glog/logging.h>

#include <algorithm>
#include <utility>

#include "QvClient/data/local/local_data.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/model/account_model.h"
#include "platform/base/thread.h"
#include "platform/os/network_state.h"

using channel::DownloadTask;
using channel::DownloadTaskState;
using Change = CDownloadsModel::Change;

namespace {

bool HasNetwork() {
  const auto state = os::QueryNetworkState();
  return !state || state->ipv4_default_route || state->ipv6_default_route ||
         !state->adapters.empty();
}

void Show(const DownloadTask& task, DownloadLook look) {
  CDownloadsModel::GetInstance().Show(task, look);
}

}  // namespace

CDownloadQueue::CDownloadQueue(DownloadQueueHooks hooks)
    : hooks_(std::move(hooks)),
      engine_(std::make_unique<CDownloadEngine>(static_cast<CDownloadEngineHost&>(*this),
                                                hooks_.report)) {
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CDownloadQueue::OnAccountChanged, this));
  CDownloadsModel::GetInstance().SubscribeAdded(nbase::Bind(&CDownloadQueue::OnTasksAdded, this));
  CDownloadsModel::GetInstance().Subscribe(ToWeakCallback(
      [this](CDownloadsModel::Change change, const DownloadTask&) { OnDownloadsChanged(change); }));
}

CDownloadQueue::~CDownloadQueue() {
  CDownloadsModel::GetInstance().Forget({});
}

void CDownloadQueue::Begin() {
  if (begun_) return;
  begun_ = true;
  LoadDownloadTask();
  ContinueDownloadTask();
}

void CDownloadQueue::OnAccountChanged() {
  if (!begun_) return;
  const std::string user = SignedInUserId();
  const bool member = MayChange();
  if (user == user_) {
    // The same user's membership may have lapsed, or come back: a renewal goes on with the queue.
    // Any other news of the account (a head picture) leaves a failed task to the user's retry.
    if (member != std::exchange(member_, member) && member) ContinueDownloadTask();
    return;
  }
  if (!user_.empty()) StopAll();
  if (user.empty()) return;
  LoadDownloadTask();
  ContinueDownloadTask();
}

void CDownloadQueue::LoadAgain() {
  if (!begun_) return Begin();
  LoadDownloadTask();
  ContinueDownloadTask();
}

void CDownloadQueue::OnTasksAdded(const std::vector<DownloadTask>& added) {
  if (!begun_) return Begin();
  const bool idle = !current().IsValid();
  if (OnNewDownloadTask(added) && idle) ContinueDownloadTask();
}

StartRefusal CDownloadQueue::MayStart() {
  const CAccountModel& account = CAccountModel::GetInstance();
  if (!account.IsSignedIn()) return StartRefusal::kNotSignedIn;
  if (!account.IsVip()) return StartRefusal::kNotMember;
  if (!HasNetwork()) return StartRefusal::kNoNetwork;
  const std::string folder = DownloadFolder();
  if (folder.empty()) {
    LOG(ERROR) << "CDownloadQueue::MayStart there's no video cache dir available.";
    return StartRefusal::kNoFolder;
  }
  const auto free = FreeDiskBytes(folder);
  if (!free) return StartRefusal::kNoFolder;
  if (*free < kMinFreeDiskBytes) {
    LOG(WARNING) << "CDownloadQueue::MayStart free space " << *free;
    return StartRefusal::kNoSpace;
  }
  return StartRefusal::kNone;
}

bool CDownloadQueue::MayChange() {
  return CAccountModel::GetInstance().IsVip();
}

DownloadTask* CDownloadQueue::Entry(const DownloadTask& key) {
  const auto found = std::ranges::find_if(
      tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(key); });
  return found == tasks_.end() ? nullptr : &*found;
}

const DownloadTask* CDownloadQueue::Find(const DownloadTask& key) const {
  return const_cast<CDownloadQueue*>(this)->Entry(key);
}

const DownloadTask* CDownloadQueue::FindTask(const DownloadTask& key) const {
  return Find(key);
}

bool CDownloadQueue::ChangeTask(const DownloadTask& changed, TaskWrite write) {
  DownloadTask* entry = Entry(changed);
  if (!entry) return false;
  *entry = changed;
  Write(*entry, write);
  return true;
}

void CDownloadQueue::Write(const DownloadTask& task, TaskWrite write) const {
  auto& store = CLocalData::GetInstance();
  switch (write) {
    case TaskWrite::kState:
      store.UpdateDownloadTaskState(task);
      break;
    case TaskWrite::kWhole:
      // With the local path each time: a write that failed before is then made good, and a
      // finished row never lacks the file it names.
      store.StartDownloadTask(task);
      break;
    case TaskWrite::kReset:
      store.ResetDownloadTask(task);
      break;
  }
  Announce(Change::kState, task);
  // A reset task has no partial file left, and looks as its state says.
  if (write == TaskWrite::kReset) CDownloadsModel::GetInstance().List(task, 0);
}

bool CDownloadQueue::HasPaused() const {
  // The task under way is not paused, though the store may say so until its transfer begins.
  return std::ranges::any_of(tasks_, [this](const DownloadTask& task) {
    return task.state == DownloadTaskState::kPaused && !(IsBusy() && task.IsSameTask(current()));
  });
}

void CDownloadQueue::Announce(Change change, const DownloadTask& task) const {
  CDownloadsModel::GetInstance().Announce(change, task);
}

void CDownloadQueue::HoldTask(const DownloadTask& key, int since) {
  // A row that finished or went while the file was being checked may have been the one that holds
  // it: the task is not held then, and the next start checks again.
  if (since != releases_) return;
  if (!IsHeld(key)) held_.push_back(key.Key());
}

bool CDownloadQueue::IsHeld(const DownloadTask& key) const {
  return std::ranges::any_of(held_, [&](const DownloadTask& held) { return held.IsSameTask(key); });
}

void CDownloadQueue::OnDownloadsChanged(Change change) {
  if (change != Change::kFinished && change != Change::kRemoved) return;
  ++releases_;
  if (held_.empty()) return;
  held_.clear();
  // After whoever announced it has done its part: the engine goes on with its own next task first.
  nbase::ThreadManager::PostTask(kThreadUi, ToWeakCallback([this] { ContinueDownloadTask(); }));
}

void CDownloadQueue::LoadDownloadTask() {
  tasks_.clear();
  held_.clear();
  load_failed_ = false;
  user_ = SignedInUserId();
  member_ = MayChange();
  if (user_.empty()) {
    LOG(INFO) << "CDownloadQueue::LoadDownloadTask can only load download task of vip users.";
  } else {
    load_failed_ = !CLocalData::GetInstance().LoadDownloadTasksNotState(
        user_, DownloadTaskState::kFinished, tasks_);
    LOG_IF(ERROR, load_failed_) << "CDownloadQueue::LoadDownloadTask the tasks of " << user_
                                << " could not be read.";
    if (tasks_.empty()) LOG(INFO) << "download task of " << user_ << " is empty.";
  }
  // The task under way goes on, and keeps its look; the others look as the store says.
  CDownloadsModel& model = CDownloadsModel::GetInstance();
  const DownloadTask* running = IsBusy() ? Find(current()) : nullptr;
  const auto kept = running ? model.Shown(*running) : std::nullopt;
  model.Forget({});
  for (const DownloadTask& task : tasks_) {
    if (kept && task.IsSameTask(kept->task)) {
      model.Show(task, kept->look);
      model.ShowProgress(task, kept->done, kept->total);
    } else {
      model.List(task, 0);
    }
  }
  Announce(Change::kListed, {});
  MeasurePartials();
}

void CDownloadQueue::MeasurePartials() {
  std::vector<std::pair<DownloadTask, std::string>> files;
  for (const DownloadTask& task : tasks_) {
    if (!task.localPath.empty()) files.emplace_back(task.Key(), PartialPath(task));
  }
  const int load = ++loads_;
  if (files.empty()) return;
  const auto measured =
      ToWeakCallback([this, load](const std::vector<std::pair<DownloadTask, std::int64_t>>& sizes) {
        OnPartialsMeasured(load, sizes);
      });
  nbase::ThreadManager::PostTask(kThreadFile, [files = std::move(files), measured] {
    std::vector<std::pair<DownloadTask, std::int64_t>> sizes;
    for (const auto& [key, path] : files) sizes.emplace_back(key, FileSizeOf(path));
    nbase::ThreadManager::PostTask(kThreadUi,
                                   [measured, sizes = std::move(sizes)] { measured(sizes); });
  });
}

void CDownloadQueue::OnPartialsMeasured(
    int load, const std::vector<std::pair<DownloadTask, std::int64_t>>& sizes) {
  if (load != loads_) return;
  CDownloadsModel& model = CDownloadsModel::GetInstance();
  for (const auto& [key, size] : sizes) {
    const DownloadTask* task = Find(key);
    const auto shown = task ? model.Shown(*task) : std::nullopt;
    // A task whose transfer has told more meanwhile shows that.
    if (shown && shown->done == 0) model.ShowProgress(*task, size, shown->total);
  }
}

bool CDownloadQueue::OnNewDownloadTask(const std::vector<DownloadTask>& added) {
  if (!MayChange()) {
    LOG(INFO) << "CDownloadQueue::OnNewDownloadTask can only load download task of vip users.";
    return false;
  }
  // The model tells the windows of them next; they find them here.
  for (const DownloadTask& task : added) {
    if (task.uid != user_ || Find(task)) continue;
    tasks_.push_back(task);
  }
  return true;
}

void CDownloadQueue::Close() {
  closed_ = true;
  // It goes on from here at the next start, in the state that the store keeps.
  engine_->Stop(DownloadTask(current()), false);
}

bool CDownloadQueue::ContinueDownloadTask() {
  if (closed_) return false;
  // Starting while a transfer or its address request runs would fetch one file twice.
  if (IsBusy()) return false;
  if (tasks_.empty()) {
    LOG(INFO) << "CDownloadQueue::ContinueDownloadTask current task list is empty.";
    return false;
  }
  const DownloadTask* first[8] = {};
  const DownloadTask* downloading = nullptr;
  for (const DownloadTask& task : tasks_) {
    // A held task waits for the row that holds its file.
    if (IsHeld(task)) continue;
    if (task.state == DownloadTaskState::kDownloading) {
      downloading = &task;
      break;
    }
    const auto state = static_cast<std::size_t>(task.state);
    if (state < std::size(first) && !first[state]) first[state] = &task;
  }
  const auto of = [&](DownloadTaskState state) { return first[static_cast<std::size_t>(state)]; };
  const DownloadTask* next = downloading;
  for (const auto state : {DownloadTaskState::kStarted, DownloadTaskState::kWaiting,
                           DownloadTaskState::kInit, DownloadTaskState::kReset}) {
    if (!next) next = of(state);
  }
  if (!next) return false;
  StartDownloadTask(DownloadTask(*next));
  return true;
}

bool CDownloadQueue::StartDownloadTask(const DownloadTask& key) {
  DownloadTask* task = Entry(key);
  return task && Start(*task, MayStart());
}

bool CDownloadQueue::Start(DownloadTask& task, StartRefusal refusal) {
  if (closed_) return false;
  switch (refusal) {
    case StartRefusal::kNone:
      return engine_->Begin(task);
    case StartRefusal::kNotSignedIn:
      LOG(INFO) << "CDownloadQueue::StartDownloadTask user is not login.";
      return false;
    case StartRefusal::kNotMember:
      LOG(WARNING)
          << "CDownloadQueue::StartDownloadTask can only start download task of vip users.";
      Show(task, DownloadLook::kNotMember);
      return false;
    case StartRefusal::kNoNetwork:
      Show(task, DownloadLook::kNoNetwork);
      return false;
    case StartRefusal::kNoFolder:
      // Nothing can start before another folder is chosen: the task waits for the user's start,
      // and says why.
      if (task.state != DownloadTaskState::kPaused) {
        task.state = DownloadTaskState::kPaused;
        Write(task, TaskWrite::kState);
      }
      Show(task, DownloadLook::kNoFolder);
      return false;
    case StartRefusal::kNoSpace:
      Show(task, DownloadLook::kDiskFull);
      return false;
  }
  return false;
}

bool CDownloadQueue::StopDownloadTask(const DownloadTask& key, bool by_user, bool remove_file) {
  if (!key.IsValid()) {
    LOG(INFO) << "CDownloadQueue::StopDownloadTask no need stop empty task.";
    return true;
  }
  if (!key.IsSameTask(current())) {
    LOG(INFO) << "CDownloadQueue::StopDownloadTask only need stop current task network, skip.";
  }
  engine_->Stop(key, remove_file);
  // One that has left the queue keeps the state it has: it may have finished meanwhile.
  DownloadTask* task = Entry(key);
  if (!task) return true;
  task->state = by_user ? DownloadTaskState::kPaused : DownloadTaskState::kWaiting;
  Write(*task, TaskWrite::kState);
  Show(*task, by_user ? DownloadLook::kPaused : DownloadLook::kStopped);
  return true;
}

bool CDownloadQueue::DeleteDownloadTask(const DownloadTask& key) {
  if (!Find(key)) {
    LOG(INFO) << "CDownloadQueue::DeleteDownloadTask find no available download task.";
    return false;
  }
  StopDownloadTask(key, true, true);
  const DownloadTask task = *Find(key);
  std::string partial = task.localPath.empty() ? std::string() : PartialPath(task);
  // A partial file that the other edition marked as its own is not this row's to delete.
  if (!partial.empty() && HasEpisodeIdentity(partial) && !ReadEpisodeIdentity(partial)) {
    LOG(INFO) << "CDownloadQueue::DeleteDownloadTask keeps " << partial << ", which is not its own";
    partial.clear();
  }
  if (!CLocalData::GetInstance().DeleteDownloadTaskAndFile(task, partial)) {
    LOG(ERROR) << "CDownloadQueue::DeleteDownloadTask delete download task failed: episode:"
               << task.episodeId;
    return false;
  }
  std::erase_if(tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  std::erase_if(held_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  CDownloadsModel::GetInstance().Forget(task);
  LOG(INFO) << "CDownloadQueue::DeleteDownloadTask delete download task succeed: episode:"
            << task.episodeId;
  Announce(Change::kRemoved, task);
  return true;
}

void CDownloadQueue::OnTaskFinished(const DownloadTask& task) {
  std::erase_if(tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  CDownloadsModel::GetInstance().Forget(task);
  // The windows hear it from the model; whoever else listens, after them, so that a window made
  // then reads the finished row once.
  Announce(Change::kFinished, task);
  if (hooks_.finished) hooks_.finished();
}

StartRefusal CDownloadQueue::StartByUser(const DownloadTask& key) {
  if (!Find(key)) return StartRefusal::kNone;
  // The user's start asks again whether the file is free.
  std::erase_if(held_, [&](const DownloadTask& entry) { return entry.IsSameTask(key); });
  const StartRefusal refusal = MayStart();
  // The one under way goes on when this one may not start.
  if (refusal == StartRefusal::kNone) StopDownloadTask(DownloadTask(current()), false, false);
  if (DownloadTask* task = Entry(key)) Start(*task, refusal);
  return refusal;
}

bool CDownloadQueue::PauseByUser(const DownloadTask& key) {
  if (!Find(key) || !MayChange()) return false;
  StopDownloadTask(key, true, false);
  ContinueDownloadTask();
  return true;
}

bool CDownloadQueue::DeleteByUser(const DownloadTask& key) {
  if (!MayChange()) {
    LOG(INFO) << "CDownloadQueue::DeleteByUser can only delete download task of vip users.";
    return false;
  }
  const bool deleted = DeleteDownloadTask(key);
  ContinueDownloadTask();
  return deleted;
}

StartRefusal CDownloadQueue::StartAll() {
  const StartRefusal refusal = MayStart();
  if (refusal == StartRefusal::kNotSignedIn || refusal == StartRefusal::kNotMember) return refusal;
  if (refusal != StartRefusal::kNone) {
    // Every paused task says why it stays paused.
    for (DownloadTask& task : tasks_) {
      if (task.state == DownloadTaskState::kPaused) Start(task, refusal);
    }
    return refusal;
  }
  held_.clear();
  for (DownloadTask& task : tasks_) {
    if (task.state != DownloadTaskState::kPaused) continue;
    task.state = DownloadTaskState::kWaiting;
    Write(task, TaskWrite::kState);
    Show(task, DownloadLook::kWaiting);
  }
  if (!current().IsValid()) ContinueDownloadTask();
  return StartRefusal::kNone;
}

void CDownloadQueue::PauseAll() {
  StopDownloadTask(DownloadTask(current()), false, false);
  for (const DownloadTask& task : std::vector(tasks_)) StopDownloadTask(task, true, false);
}

void CDownloadQueue::DeleteAll() {
  StopDownloadTask(DownloadTask(current()), true, true);
  bool all = true;
  for (const DownloadTask& task : std::vector(tasks_)) all = DeleteDownloadTask(task) && all;
  // The rows of files that stay are kept with them, and so are those that could not be read, whose
  // partial files nobody knows.
  if (!all || !MayChange() || load_failed_) {
    LOG_IF(ERROR, all) << "CDownloadQueue::DeleteAll can only download task by vip users.";
    Announce(Change::kRemoved, {});
    return;
  }
  if (!CLocalData::GetInstance().CleanDownloadTasksNotState(SignedInUserId(),
                                                            DownloadTaskState::kFinished)) {
    LOG(ERROR) << "CDownloadQueue::DeleteAll delete all downloading task failed.";
  }
  tasks_.clear();
  CDownloadsModel::GetInstance().Forget({});
  Announce(Change::kRemoved, {});
}

void CDownloadQueue::StopAll() {
  StopDownloadTask(DownloadTask(current()), false, false);
  for (const DownloadTask& task : std::vector(tasks_)) StopDownloadTask(task, false, false);
  tasks_.clear();
  held_.clear();
  user_.clear();
  member_ = false;
  load_failed_ = false;
  CDownloadsModel::GetInstance().Forget({});
  Announce(Change::kListed, {});
}
