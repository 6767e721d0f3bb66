/*
 * Holds the signed-in user's unfinished tasks in memory, picks the next one to run and hands it to
 * the engine, which does the transfer and calls back through the host interface. Commands share
 * the same few steps: check whether starting is allowed, stop the engine, save the task's new
 * state, show it, then look for the next task. A stop has to come before that search, because
 * nothing is picked while the engine is busy. Finished and deleted tasks leave the list before
 * this is announced, so listeners no longer find them there.
 */
#include "QvClient/frame/download/download_queue.h"

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>

#include "QvClient/data/local/local_data.h"
#include "QvClient/main/cache_folders.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/model/account_model.h"
#include "platform/os/file.h"
#include "platform/os/network_state.h"

namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskState;
using Change = CDownloadsModel::Change;

namespace {

// An unreadable state counts as a network, so a failed query does not block downloads. False needs
// a query that worked and showed no default route and no adapter.
bool HasNetwork() {
  const auto state = os::QueryNetworkState();
  return !state || state->ipv4_default_route || state->ipv6_default_route ||
         !state->adapters.empty();
}

}  // namespace

std::string DownloadFolder() {
  std::string folder = nbase::WideToUtf8(ChooseDownloadFolder());
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return {};
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

std::optional<std::uintmax_t> FreeDiskBytes(const std::string& folder) {
  const auto free = os::FreeDiskBytes(folder);
  if (!free) {
    // Read before anything is logged, since building the log line can itself change errno.
    const int error = errno;
    LOG(ERROR) << "FreeDiskBytes space failed: " << folder << " error=" << error;
  }
  return free;
}

std::string SignedInUserId() {
  const Account account = CAccountModel::GetInstance().Get();
  return account.IsSignedIn() ? std::to_string(account.user.id) : std::string();
}

CDownloadQueue::CDownloadQueue()
    : engine_(std::make_unique<CDownloadEngine>(static_cast<CDownloadEngineHost&>(*this))) {}

CDownloadQueue::~CDownloadQueue() = default;

// The first check that fails is the answer: a signed-out user without a network gets kNotSignedIn,
// not kNoNetwork. StartAll needs this order, as it handles the two account refusals apart from the
// rest.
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
  // The limit is 500 << 20, or 524,288,000 bytes; exactly that much is still enough.
  if (*free < kMinFreeDiskBytes) {
    LOG(WARNING) << "CDownloadQueue::MayStart free space " << *free;
    return StartRefusal::kNoSpace;
  }
  return StartRefusal::kNone;
}

bool CDownloadQueue::MayChange() {
  return CAccountModel::GetInstance().IsVip();
}

// The pointer leads into tasks_, so it must not be kept across anything that adds, erases or
// reloads tasks. Null means the task has left the queue.
DownloadTask* CDownloadQueue::FindTask(const DownloadTask& key) {
  const auto found = std::ranges::find_if(
      tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(key); });
  return found == tasks_.end() ? nullptr : &*found;
}

const DownloadTask* CDownloadQueue::Find(const DownloadTask& key) const {
  return const_cast<CDownloadQueue*>(this)->FindTask(key);
}

bool CDownloadQueue::HasPaused() const {
  return std::ranges::any_of(
      tasks_, [](const DownloadTask& task) { return task.state == DownloadTaskState::kPaused; });
}

void CDownloadQueue::Announce(Change change, const DownloadTask& task) const {
  CDownloadsModel::GetInstance().Announce(change, task);
}

void CDownloadQueue::LoadDownloadTask() {
  tasks_.clear();
  const std::string uid = SignedInUserId();
  if (uid.empty()) {
    LOG(INFO) << "CDownloadQueue::LoadDownloadTask can only load download task of vip users.";
  } else {
    CLocalData::GetInstance().LoadDownloadTasksNotState(uid, DownloadTaskState::kFinished, tasks_);
    if (tasks_.empty()) LOG(INFO) << "download task of " << uid << " is empty.";
  }
  Announce(Change::kListed, {});
  // The task under way goes on, and looks it.
  if (const DownloadTask* running = IsBusy() ? Find(current()) : nullptr) {
    ShowTask(*running, DownloadLook::kWaiting);
  }
}

bool CDownloadQueue::OnNewDownloadTask() {
  if (!MayChange()) {
    LOG(INFO) << "CDownloadQueue::OnNewDownloadTask can only load download task of vip users.";
    return false;
  }
  std::vector<DownloadTask> added;
  // Tasks already held are skipped and keep their state: with A held and A and B read, only B is
  // added and announced.
  CLocalData::GetInstance().LoadDownloadTasks(SignedInUserId(), DownloadTaskState::kInit, added);
  for (const DownloadTask& task : added) {
    if (FindTask(task)) continue;
    tasks_.push_back(task);
    Announce(Change::kState, task);
  }
  return true;
}

bool CDownloadQueue::ContinueDownloadTask() {
  // Starting while a transfer or its address request runs would fetch one file twice.
  if (IsBusy()) return false;
  if (tasks_.empty()) {
    LOG(INFO) << "CDownloadQueue::ContinueDownloadTask current task list is empty.";
    return false;
  }
  // One slot per state value for the first task found in it, so list order decides between equals.
  // A state numbered 8 or higher is passed over.
  const DownloadTask* first[8] = {};
  const DownloadTask* downloading = nullptr;
  for (const DownloadTask& task : tasks_) {
    if (task.state == DownloadTaskState::kDownloading) {
      downloading = &task;
      break;
    }
    const auto state = static_cast<std::size_t>(task.state);
    if (state < std::size(first) && !first[state]) first[state] = &task;
  }
  const auto of = [&](DownloadTaskState state) { return first[static_cast<std::size_t>(state)]; };
  const DownloadTask* next = downloading;
  // This order is the priority after a task already marked as downloading. With A in kInit, then B
  // and C in kWaiting, kStarted yields nothing and kWaiting yields B. kPaused is absent, so a
  // paused task stays put until a command changes its state.
  for (const auto state : {DownloadTaskState::kStarted, DownloadTaskState::kWaiting,
                           DownloadTaskState::kInit, DownloadTaskState::kReset}) {
    if (!next) next = of(state);
  }
  if (!next) return false;
  StartDownloadTask(DownloadTask(*next));
  return true;
}

bool CDownloadQueue::StartDownloadTask(const DownloadTask& key) {
  DownloadTask* task = FindTask(key);
  if (!task) return false;
  switch (MayStart()) {
    case StartRefusal::kNone:
      return engine_->Begin(*task);
    case StartRefusal::kNotSignedIn:
      LOG(INFO) << "CDownloadQueue::StartDownloadTask user is not login.";
      return false;
    case StartRefusal::kNotMember:
      LOG(WARNING)
          << "CDownloadQueue::StartDownloadTask can only start download task of vip users.";
      ShowTask(*task, DownloadLook::kNotMember);
      return false;
    case StartRefusal::kNoNetwork:
      ShowTask(*task, DownloadLook::kNoNetwork);
      return false;
    case StartRefusal::kNoFolder:
      return false;
    case StartRefusal::kNoSpace:
      ShowTask(*task, DownloadLook::kDiskFull);
      return false;
  }
  return false;
}

// An invalid key counts as stopped already, which lets callers pass current() without asking
// whether anything runs. They pass a copy, because the engine's stop may clear its current task
// while key is still needed below.
bool CDownloadQueue::StopDownloadTask(const DownloadTask& key, bool by_user, bool remove_file) {
  if (!key.IsValid()) {
    LOG(INFO) << "CDownloadQueue::StopDownloadTask no need stop empty task.";
    return true;
  }
  engine_->Stop(key, remove_file);
  // One that has left the queue keeps the state it has: it may have finished meanwhile.
  DownloadTask* task = FindTask(key);
  if (!task) return true;
  task->state = by_user ? DownloadTaskState::kPaused : DownloadTaskState::kWaiting;
  SaveTask(*task, false);
  ShowTask(*task, by_user ? DownloadLook::kPaused : DownloadLook::kStopped);
  return true;
}

bool CDownloadQueue::DeleteDownloadTask(const DownloadTask& key) {
  if (!FindTask(key)) {
    LOG(INFO) << "CDownloadQueue::DeleteDownloadTask find no available download task.";
    return false;
  }
  // Stopping as the user leaves the task in kPaused, so if the delete below fails,
  // ContinueDownloadTask does not start it again.
  StopDownloadTask(key, true, true);
  const DownloadTask task = *FindTask(key);
  if (!CLocalData::GetInstance().DeleteDownloadTaskAndFile(
          task, task.localPath.empty() ? std::string() : PartialPath(task))) {
    LOG(ERROR) << "CDownloadQueue::DeleteDownloadTask delete download task failed: episode:"
               << task.episodeId;
    return false;
  }
  // Compares with the copy, because key may refer to an element of tasks_ that the erase moves or
  // destroys.
  std::erase_if(tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  LOG(INFO) << "CDownloadQueue::DeleteDownloadTask delete download task succeed: episode:"
            << task.episodeId;
  Announce(Change::kRemoved, task);
  return true;
}

void CDownloadQueue::OnTaskFinished(const DownloadTask& task) {
  std::erase_if(tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  CEventHub::GetInstance().Notify(AppEvent::kDownloadFinished);
  Announce(Change::kFinished, task);
}

StartRefusal CDownloadQueue::StartByUser(const DownloadTask& key) {
  if (!FindTask(key)) return StartRefusal::kNone;
  const StartRefusal refusal = MayStart();
  // The one under way goes on when this one may not start.
  if (refusal == StartRefusal::kNone) {
    // With by_user false the displaced task goes to kWaiting, so it gets its turn again later.
    StopDownloadTask(DownloadTask(current()), false, false);
    ShowTask(*FindTask(key), DownloadLook::kWaiting);
  }
  // Called after a refusal as well, so that the row can show the reason.
  StartDownloadTask(key);
  return refusal;
}

void CDownloadQueue::PauseByUser(const DownloadTask& key) {
  if (!FindTask(key)) return;
  StopDownloadTask(key, true, false);
  ContinueDownloadTask();
}

bool CDownloadQueue::DeleteByUser(const DownloadTask& key) {
  const bool deleted = DeleteDownloadTask(key);
  // Runs after a failed delete too, since the transfer was stopped before the delete was tried.
  ContinueDownloadTask();
  return deleted;
}

StartRefusal CDownloadQueue::StartAll() {
  const StartRefusal refusal = MayStart();
  if (refusal == StartRefusal::kNotSignedIn || refusal == StartRefusal::kNotMember) return refusal;
  if (refusal != StartRefusal::kNone) {
    // Every paused task says why it stays paused.
    for (const DownloadTask& task : tasks_) {
      if (task.state == DownloadTaskState::kPaused) StartDownloadTask(task);
    }
    return refusal;
  }
  for (DownloadTask& task : tasks_) {
    if (task.state != DownloadTaskState::kPaused) continue;
    task.state = DownloadTaskState::kWaiting;
    SaveTask(task, false);
    ShowTask(task, DownloadLook::kWaiting);
  }
  // With A downloading and B and C paused, B and C become kWaiting and A goes on untouched.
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
  // Loops over a copy, because each delete erases from tasks_. The call stands left of && so that
  // it runs for the remaining tasks even after one has failed.
  for (const DownloadTask& task : std::vector(tasks_)) all = DeleteDownloadTask(task) && all;
  // The rows of files that stay are kept with them.
  if (!all || !MayChange()) {
    LOG_IF(ERROR, all) << "CDownloadQueue::DeleteAll can only download task by vip users.";
    Announce(Change::kRemoved, {});
    return;
  }
  if (!CLocalData::GetInstance().CleanDownloadTasksNotState(SignedInUserId(),
                                                            DownloadTaskState::kFinished)) {
    LOG(ERROR) << "CDownloadQueue::DeleteAll delete all downloading task failed.";
  }
  tasks_.clear();
  Announce(Change::kRemoved, {});
}

void CDownloadQueue::StopAll() {
  // Paused tasks turn to kWaiting here as well, so they can be picked after the next load. Their
  // states are saved before the list is cleared.
  StopDownloadTask(DownloadTask(current()), false, false);
  for (const DownloadTask& task : std::vector(tasks_)) StopDownloadTask(task, false, false);
  tasks_.clear();
  Announce(Change::kListed, {});
}
