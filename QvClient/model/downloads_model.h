#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/model/change_signal.h"

// The user's downloads, as the picker's marks and the two download lists show them. The local
// store's download table holds them; every window that changes a row says so here, and the others
// follow. Reads from any thread; changes and subscriptions on the UI thread.
class CDownloadsModel {
 public:
  enum class Change {
    kAdded,     // New rows in state INIT.
    kState,     // A row moved on: started, paused, waiting, reset.
    kFinished,  // A file is complete; the row is FINISHED.
    kRemoved,   // Rows and their files were deleted; an empty task stands for all of them.
  };
  using Callback = CChangeSignal<Change, channel::DownloadTask>::Callback;

  static CDownloadsModel& GetInstance();

  // Stores the tasks that the user has not queued yet, and answers how many that were. Tells the
  // subscribers once, with the last stored task, when it stored any.
  int Add(const std::vector<channel::DownloadTask>& tasks);

  // The user's rows of one season, oldest first; empty when they cannot be read.
  std::vector<channel::DownloadTask> LoadSeason(const std::string& uid,
                                                const std::string& season_id) const;

  // For the windows that changed a row themselves.
  void Announce(Change change, const channel::DownloadTask& task) const {
    changed_.Emit(change, task);
  }

  void Subscribe(Callback callback) { changed_.Subscribe(std::move(callback)); }

 private:
  CDownloadsModel() = default;

  CChangeSignal<Change, channel::DownloadTask> changed_;
};
