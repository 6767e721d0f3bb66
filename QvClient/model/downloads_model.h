#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/model/change_signal.h"
#include "platform/base/text.h"

// What a queued task's row is to show next, as the download queue decides it.
enum class DownloadLook {
  kListed,     // What its state says: the queue took it in, or changed it for good.
  kWaiting,    // It starts, or its address is asked for: waiting, with the pause button.
  kStopped,    // It gave way to another: waiting, with the start button.
  kPaused,     // The user paused it.
  kProgress,   // `done` of `total` bytes are on the disk.
  kSpeed,      // `speed` is the last second's reading.
  kRetry,      // Its transfer failed: the start button is the retry.
  kNoNetwork,  // It was not started: there is no network.
  kDiskFull,   // It was not started, or stopped: the disk is full, or nearly.
  kNotMember,  // It was not started: the user is no member.
};

// One change of a queued task's row.
struct DownloadShown {
  channel::DownloadTask task;
  DownloadLook look = DownloadLook::kListed;
  std::int64_t done = 0;
  std::int64_t total = 0;
  WString speed;
};

// The user's downloads, as the picker's marks and the two download lists show them. The local
// store's download table holds them, and the download queue holds the unfinished ones while it
// works them off; both say here what changed, and the windows follow. Reads from any thread;
// changes and subscriptions on the UI thread.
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

  static CDownloadsModel& GetInstance();

  // Stores the tasks that the user has not queued yet, and answers how many that were. Tells the
  // subscribers once, with the last stored task, when it stored any.
  int Add(const std::vector<channel::DownloadTask>& tasks);

  // The user's rows of one season, oldest first; empty when they cannot be read.
  std::vector<channel::DownloadTask> LoadSeason(const std::string& uid,
                                                const std::string& season_id) const;

  // For the owners that changed a row themselves.
  void Announce(Change change, const channel::DownloadTask& task) const {
    changed_.Emit(change, task);
  }
  // For the queue, whose rows follow what it does.
  void Show(const DownloadShown& shown) const { shown_.Emit(shown); }

  void Subscribe(Callback callback) { changed_.Subscribe(std::move(callback)); }
  void SubscribeShown(ShownCallback callback) { shown_.Subscribe(std::move(callback)); }

 private:
  CDownloadsModel() = default;

  CChangeSignal<Change, channel::DownloadTask> changed_;
  CChangeSignal<DownloadShown> shown_;
};
