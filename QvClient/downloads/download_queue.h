#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/downloads/download_engine.h"
#include "QvClient/model/downloads_model.h"
#include "platform/base/weak_callback.h"

// Why a task may not start now.
enum class StartRefusal {
  kNone,
  kNotSignedIn,
  kNotMember,
  kNoNetwork,
  kNoFolder,  // The download folder is unset or missing, or its free space cannot be read.
  kNoSpace,   // Less than kMinFreeDiskBytes are free there.
};

// What the queue needs of the client around it.
struct DownloadQueueHooks {
  DownloadUsageReporter report;
  // An episode's file is complete, and its row FINISHED.
  std::function<void()> finished;
};

// The signed-in user's unfinished downloads, and the engine that works them off. It holds the one
// copy of each task, decides in one place whether a task may start or change, and says what
// changed, and how each task looks, through `CDownloadsModel`: the windows follow that, and send
// their commands here.
// One for the process, made by the client's services, which hand it to the windows that show it.
// It begins when the downloading tab is made
// or the picker queues episodes; from then on it follows the account, loading the tasks of whoever
// signs in and letting them wait at a sign-out. UI thread only.
class CDownloadQueue : private CDownloadEngineHost, public virtual nbase::SupportWeakCallback {
 public:
  explicit CDownloadQueue(DownloadQueueHooks hooks);
  CDownloadQueue(const CDownloadQueue&) = delete;
  CDownloadQueue& operator=(const CDownloadQueue&) = delete;
  ~CDownloadQueue() override;

  const std::vector<channel::DownloadTask>& tasks() const { return tasks_; }
  const channel::DownloadTask* Find(const channel::DownloadTask& key) const;
  // The episode and quality of the task under way; invalid when there is none.
  const channel::DownloadTask& current() const { return engine_->current(); }
  bool IsBusy() const { return engine_->IsBusy(); }
  // Whether a task other than the one under way is paused.
  bool HasPaused() const;

  // The one place where starting is allowed: signed in, a member, a network, a download folder and
  // room in it.
  static StartRefusal MayStart();
  // Pausing and deleting need a member.
  static bool MayChange();

  // Loads the signed-in user's tasks and starts the next one, the first time only.
  void Begin();

  // The signed-in user's unfinished tasks, from the store, in place of those held.
  void LoadDownloadTask();
  // Whether the last load could not read the user's tasks: those held are not all there are.
  bool LoadFailed() const { return load_failed_; }
  // Loads them again, and goes on with them.
  void LoadAgain();
  // Takes in the tasks that the picker stored. False for a user who may not download.
  bool OnNewDownloadTask(const std::vector<channel::DownloadTask>& added);
  // Starts the next task unless one is under way. False when none was started.
  bool ContinueDownloadTask() override;
  // Starts the task if starting is allowed now; its look tells why not.
  bool StartDownloadTask(const channel::DownloadTask& key) override;

  // The user's commands, each of which asks itself whether it may run. A task that has left the
  // queue in between (it finished, or was deleted) is not touched.
  StartRefusal StartByUser(const channel::DownloadTask& key);
  // False when the user may not change the task.
  bool PauseByUser(const channel::DownloadTask& key);
  bool DeleteByUser(const channel::DownloadTask& key);
  StartRefusal StartAll();
  void PauseAll();
  void DeleteAll();
  // At a sign-out: every task waits in the store for the next sign-in, and the queue lets go of
  // them.
  void StopAll();
  // The client is leaving: the transfer under way stops, and nothing starts any more, so that no
  // transfer begins in the moments the client takes to close.
  void Close();

  // What the commands are made of. A stop by the user pauses the task, any other makes it wait. A
  // delete that could not delete the partial file, or the row, keeps the task and answers false.
  bool StopDownloadTask(const channel::DownloadTask& key, bool by_user, bool remove_file);
  bool DeleteDownloadTask(const channel::DownloadTask& key);

 private:
  const channel::DownloadTask* FindTask(const channel::DownloadTask& key) const override;
  bool ChangeTask(const channel::DownloadTask& changed, TaskWrite write) override;
  void OnTaskFinished(const channel::DownloadTask& task) override;
  int Releases() const override { return releases_; }
  void HoldTask(const channel::DownloadTask& key, int since) override;
  bool IsHeld(const channel::DownloadTask& key) const;
  // A row finished or went: the file of a held task may be free now.
  void OnDownloadsChanged(CDownloadsModel::Change change);
  channel::DownloadTask* Entry(const channel::DownloadTask& key);
  // Writes the task to the store and tells the model.
  void Write(const channel::DownloadTask& task, TaskWrite write) const;
  // Measures the partial files of the tasks just loaded, away from the UI thread, and lists each
  // task with its bytes on the disk once they are known.
  void MeasurePartials();
  void OnPartialsMeasured(int load,
                          const std::vector<std::pair<channel::DownloadTask, std::int64_t>>& sizes);
  // Starts the task, or shows why it may not start.
  bool Start(channel::DownloadTask& task, StartRefusal refusal);
  void Announce(CDownloadsModel::Change change, const channel::DownloadTask& task) const;
  void OnAccountChanged();
  void OnTasksAdded(const std::vector<channel::DownloadTask>& added);

  const DownloadQueueHooks hooks_;
  std::vector<channel::DownloadTask> tasks_;
  // Tasks that wait for another row that holds their file; only their keys.
  std::vector<channel::DownloadTask> held_;
  std::string user_;     // Whose tasks are held; empty when none are.
  bool member_ = false;  // Whether that user was a member then.
  bool load_failed_ = false;
  bool begun_ = false;
  bool closed_ = false;
  int loads_ = 0;     // Loads of the tasks so far; a measurement of an earlier one is dropped.
  int releases_ = 0;  // Rows that finished or went so far.
  std::unique_ptr<CDownloadEngine> engine_;
};
