#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/model/change_signal.h"
#include "platform/base/text.h"

// How a queued task's row looks, as the download queue decides it.
enum class DownloadLook {
  kListed,     // What its state says: the queue took it in, or changed it for good.
  kWaiting,    // It starts, or its address is asked for: waiting, with the pause button.
  kStopped,    // It gave way to another: waiting, with the start button.
  kPaused,     // The user paused it.
  kSpeed,      // It runs, and `speed` is the last second's reading.
  kRetry,      // Its transfer failed: the start button is the retry.
  kNoNetwork,  // It was not started: there is no network.
  kDiskFull,   // It was not started, or stopped: the disk is full, or nearly.
  kNotMember,  // It was not started: the user is no member.
  kNoFolder,   // It was not started, and stays paused: the download folder is unset or missing.
  kWrongFile,  // What came is not the file that the service named: the start button is the retry.
  kRefused,    // The service refused its address, in `message`: the start button is the retry.
};

// What a queued task's row shows: the task, its look, and `done` of `total` bytes on the disk.
struct DownloadShown {
  channel::DownloadTask task;
  DownloadLook look = DownloadLook::kListed;
  std::int64_t done = 0;
  std::int64_t total = 0;
  WString speed;
  WString message;  // The service's word, for kRefused.
};

// The user's downloads, as the picker's marks and the two download lists show them. The local
// store's download table holds them, and the download queue holds the unfinished ones while it
// works them off; both say here what changed, and the windows follow. It also keeps how each queued
// task looks, so that a row made at any time shows what the queue said last. Reads of the store
// from any thread; looks, changes and subscriptions on the UI thread.
class CDownloadsModel {
 public:
  enum class Change {
    kAdded,     // New rows in state INIT.
    kListed,    // The queue loaded its tasks again, or let them go.
    kState,     // A row moved on: started, paused, waiting, reset.
    kFinished,  // A file is complete; the row is FINISHED.
    kRemoved,   // Rows and their files were deleted; an empty task stands for all of them.
  };
  using Callback = CChangeSignal<Change, channel::DownloadTask>::Callback;
  using ShownCallback = CChangeSignal<DownloadShown>::Callback;
  using AddedCallback = CChangeSignal<std::vector<channel::DownloadTask>>::Callback;

  static CDownloadsModel& GetInstance();

  // Stores the tasks that the user has not queued yet, and answers how many that were. When it
  // stored any, hands them to the download queue first, and then tells the subscribers once, with
  // the last stored task.
  int Add(const std::vector<channel::DownloadTask>& tasks);

  // The user's rows of one season, oldest first; nothing when they cannot be read.
  std::optional<std::vector<channel::DownloadTask>> ReadSeason(const std::string& uid,
                                                               const std::string& season_id) const;
  // The same, empty when they cannot be read.
  std::vector<channel::DownloadTask> LoadSeason(const std::string& uid,
                                                const std::string& season_id) const {
    return ReadSeason(uid, season_id).value_or(std::vector<channel::DownloadTask>{});
  }
  // The user's finished episodes, oldest first; nothing when they cannot be read.
  std::optional<std::vector<channel::DownloadTask>> ReadFinished(const std::string& uid) const;

  // Deletes a finished episode's file, then its row. One whose file stays keeps its row, and the
  // answer is false. Says nothing: the caller tells of all it deleted at once.
  bool DeleteFinished(const channel::DownloadTask& task) const;
  // Deletes every finished row of the user that is left.
  bool CleanFinished(const std::string& uid) const;

  // For the owners that changed a row themselves.
  void Announce(Change change, const channel::DownloadTask& task) const {
    changed_.Emit(change, task);
  }

  // The queue's word on how a task looks now, and on what the rows should show of it. Tells the
  // subscribers when something that a row shows changed.
  void Show(const channel::DownloadTask& task, DownloadLook look);
  // Listed as its state says, with `done` bytes of it on the disk.
  void List(const channel::DownloadTask& task, std::int64_t done);
  void ShowProgress(const channel::DownloadTask& task, std::int64_t done, std::int64_t total);
  void ShowSpeed(const channel::DownloadTask& task, const WString& speed);
  // The service refused the task's address, with these words.
  void ShowRefusal(const channel::DownloadTask& task, const WString& message);
  // What a row of the task shows now; nothing for a task that the queue does not hold.
  std::optional<DownloadShown> Shown(const channel::DownloadTask& key) const;
  // The queue let go of the task, or of all of them when it is empty.
  void Forget(const channel::DownloadTask& key);

  void Subscribe(Callback callback) { changed_.Subscribe(std::move(callback)); }
  void SubscribeShown(ShownCallback callback) { shown_.Subscribe(std::move(callback)); }
  // For the download queue, which takes the stored tasks in before the windows hear of them.
  void SubscribeAdded(AddedCallback callback) { added_.Subscribe(std::move(callback)); }

 private:
  CDownloadsModel() = default;

  // The task's last look, with the task as it is now.
  DownloadShown Current(const channel::DownloadTask& task) const;
  void Update(const DownloadShown& next);

  CChangeSignal<Change, channel::DownloadTask> changed_;
  CChangeSignal<DownloadShown> shown_;
  CChangeSignal<std::vector<channel::DownloadTask>> added_;
  std::vector<DownloadShown> shown_tasks_;  // UI thread.
};
