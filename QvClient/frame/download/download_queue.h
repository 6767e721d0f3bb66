#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/frame/download/download_engine.h"

// Why a task may not start now.
enum class StartRefusal {
  kNone,
  kNotSignedIn,
  kNotMember,
  kNoNetwork,
  kNoFolder,  // The download folder is unset or missing, or its free space cannot be read.
  kNoSpace,   // Less than kMinFreeDiskBytes are free there.
};

// The signed-in user's unfinished downloads, and the engine that works them off. It holds the one
// copy of each task, decides in one place whether a task may start, and says what changed through
// `CDownloadsModel`: the windows follow that, and send their commands here.
// One for the process, made at start-up; it begins when the downloading tab asks it to. UI thread
// only.
class CDownloadQueue : private CDownloadEngineHost {
 public:
  CDownloadQueue();
  ~CDownloadQueue();

  const std::vector<channel::DownloadTask>& tasks() const { return tasks_; }
  const channel::DownloadTask* Find(const channel::DownloadTask& key) const;
  // The episode and quality of the task under way; invalid when there is none.
  const channel::DownloadTask& current() const { return engine_->current(); }
  bool IsBusy() const { return engine_->IsBusy(); }
  bool HasPaused() const;

  // The one place where starting is allowed: signed in, a member, a network, a download folder and
  // room in it.
  static StartRefusal MayStart();
  // Pausing and deleting need a member.
  static bool MayChange();

  // The signed-in user's unfinished tasks, from the store, in place of those held.
  void LoadDownloadTask();
  // Takes in the tasks that the picker stored. False for a user who may not download.
  bool OnNewDownloadTask();
  // Starts the next task unless one is under way. False when none was started.
  bool ContinueDownloadTask() override;
  // Starts the task if starting is allowed now; its look tells why not.
  bool StartDownloadTask(const channel::DownloadTask& key) override;

  // The user's commands. A task that has left the queue in between (it finished, or was deleted)
  // is not touched.
  StartRefusal StartByUser(const channel::DownloadTask& key);
  void PauseByUser(const channel::DownloadTask& key);
  bool DeleteByUser(const channel::DownloadTask& key);
  StartRefusal StartAll();
  void PauseAll();
  void DeleteAll();
  // At logout: every task waits in the store for the next sign-in, and the queue lets go of them.
  void StopAll();

  // The speed meter, once a second.
  void OnSpeedTick() { engine_->OnSpeedTick(); }

  // What the commands are made of. A stop by the user pauses the task, any other makes it wait. A
  // delete that could not delete the partial file, or the row, keeps the task and answers false.
  bool StopDownloadTask(const channel::DownloadTask& key, bool by_user, bool remove_file);
  bool DeleteDownloadTask(const channel::DownloadTask& key);

 private:
  channel::DownloadTask* FindTask(const channel::DownloadTask& key) override;
  void OnTaskFinished(const channel::DownloadTask& task) override;
  void Announce(CDownloadsModel::Change change, const channel::DownloadTask& task) const;

  std::vector<channel::DownloadTask> tasks_;
  std::unique_ptr<CDownloadEngine> engine_;
};

// Below this a task does not start.
inline constexpr std::uintmax_t kMinFreeDiskBytes = 500ull << 20;

// The download folder of the settings, ending in "/"; empty when it is unset or missing.
std::string DownloadFolder();
// Free bytes there for this user; nothing when that cannot be read.
std::optional<std::uintmax_t> FreeDiskBytes(const std::string& folder);

// The signed-in user's id in decimal; empty when nobody is.
std::string SignedInUserId();
