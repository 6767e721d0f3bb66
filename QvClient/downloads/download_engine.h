#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/data/channel/drama.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/data/http/request_params.h"
#include "QvClient/model/downloads_model.h"
#include "platform/base/delayed_task.h"
#include "platform/base/weak_callback.h"
#include "utility/encrypt.h"
#include "utility/net/download_client.h"

// Sends a usage event of a download: its code and its detail. Any thread.
using DownloadUsageReporter =
    std::function<void(const std::string& code, const std::string& detail)>;

// How much of a task a change writes to the store.
enum class TaskWrite {
  kState,  // Its state only.
  kWhole,  // Its state, sizes, addresses, etag and path.
  kReset,  // All of that and its extra data, after `DownloadTask::Reset`.
};

// What the engine asks of the queue that holds its tasks. The engine changes a task only through
// it.
class CDownloadEngineHost {
 public:
  // The queued task of that episode and quality; null once it has left the queue.
  virtual const channel::DownloadTask* FindTask(const channel::DownloadTask& key) const = 0;
  // Takes the engine's copy of a queued task in place of the queue's, writes it and says so. False
  // when the task has left the queue meanwhile.
  virtual bool ChangeTask(const channel::DownloadTask& changed, TaskWrite write) = 0;
  // Starts the task if starting is allowed now.
  virtual bool StartDownloadTask(const channel::DownloadTask& key) = 0;
  // Starts the next task, if there is one.
  virtual bool ContinueDownloadTask() = 0;
  // The task is FINISHED in the store and its file in place: it leaves the queue.
  virtual void OnTaskFinished(const channel::DownloadTask& task) = 0;
  // How many rows have finished or gone so far; a check of a task's file counts from here.
  virtual int Releases() const = 0;
  // Another row holds the task's file: the task waits, and is not started by itself again until a
  // row finishes or goes, or the tasks are loaded again. `since` is `Releases()` when the check
  // that found the holder began: a row that went meanwhile may have been that holder.
  virtual void HoldTask(const channel::DownloadTask& key, int since) = 0;

 protected:
  ~CDownloadEngineHost() = default;
};

// Turns queued tasks into episode files, one transfer at a time: fetches and decrypts each
// address, downloads into "<file>.jzdownload" on the download thread with resume, and renames the
// file when it is whole. Every change of a task is written to the store at once, and shown through
// `CDownloadsModel`, where the speed meter also puts its reading each second while a transfer
// runs. The tasks themselves are the queue's: the engine keeps only which one is current. UI thread
// only; the transfer reports on the download thread and hands its reports over here.
class CDownloadEngine : public virtual nbase::SupportWeakCallback {
 public:
  // Refused addresses, each answered with a fresh one, before the user is offered a retry instead.
  static constexpr int kMaxRefetches = 3;

  // How often the speed meter reads the partial file.
  static constexpr std::chrono::seconds kSpeedPeriod{1};

  CDownloadEngine(CDownloadEngineHost& host, DownloadUsageReporter report)
      : host_(host), report_(std::move(report)) {}
  ~CDownloadEngine() override;

  // The episode and quality of the task under way; invalid when there is none.
  const channel::DownloadTask& current() const { return current_; }
  // A transfer runs, or its address is being fetched.
  bool IsBusy() const { return transfer_ || fetching_ || checking_; }

  // Makes the task current and starts its transfer, or fetches its address first. Whether it may
  // start is for the queue to say.
  bool Begin(const channel::DownloadTask& task);
  // Ends the task's transfer if it is the current one, keeping its partial file or not.
  void Stop(const channel::DownloadTask& key, bool remove_file);

 private:
  // One transfer and its stop state: its callback reads that on the download thread.
  struct Transfer {
    Transfer(const channel::DownloadTask& task, std::string partial)
        : key{.seasonId = task.seasonId, .episodeId = task.episodeId, .quality = task.quality},
          url(task.downloadUrl),
          etag(task.etag),
          size(task.fileSize),
          partial(std::move(partial)) {}
    const channel::DownloadTask key;  // Its episode and quality.
    const std::string url;            // The address it was given.
    const std::string etag;           // What the task's first transfer was told, if anything.
    const std::int64_t size;          // The file's size, as the address answer gave it.
    const std::string partial;
    std::atomic<int> stop{utility::net::DOWNLOAD_CALLBACK_CONTINUE};
    // A progress report waits on the UI thread; a newer one then need not queue behind it.
    std::atomic<bool> report_pending{false};
    // When progress was last handed to the UI thread. Download thread only.
    std::chrono::steady_clock::time_point last_posted;
    bool posted = false;
    // How far the file reaches on the disk, as the bytes were written; the speed meter reads it.
    // -1 before the first byte.
    std::atomic<std::int64_t> on_disk{-1};
    std::atomic<std::int64_t> begun{0};  // Where the first byte of this transfer went.
    // The content hash of the bytes from the file's first one on, as they arrive; null once a
    // piece came that does not follow. Download thread only.
    std::unique_ptr<utility::encrypt::etag::Hasher> hash;
    std::int64_t hashed = 0;
    bool resumed = false;     // The hash began with bytes that were on the disk already.
    bool progressed = false;  // UI thread.
  };
  struct Report {
    utility::net::DownloadState state;
    std::int64_t offset;
    std::int64_t content_length;
    std::int64_t downloaded;
    std::string etag;
    std::uint32_t error;
    int http_status;
    // The file is complete, but what it kept on the disk differs from the server's ETag.
    bool damaged;
    // What came is not the file that the address answer named: another size, or other content.
    bool wrong;
  };
  // What a file that another row names is to this task.
  enum class SharedFile { kAbsent, kSame, kOther };

  const channel::DownloadTask* Current() const {
    return current_.IsValid() ? host_.FindTask(current_) : nullptr;
  }
  void FetchDownloadUrl();
  void OnDownloadAddress(const EpisodeDownloadParam& param,
                         const api::Reply<channel::DownloadStruct>& reply);
  void FailAddress(const char* reason);
  bool PrepareFirstAddress(channel::DownloadTask& task, const std::string& address);
  // Begins a check of the current task's file, away from the UI thread; the number names its
  // answer.
  int BeginCheck();
  // Whether the answer of `check` still counts: no later check began, and no start or stop came.
  // The check ends with it.
  bool EndCheck(int check);
  // The task that the answer of `check` is for. Null when the answer no longer counts, or when the
  // task has gone meanwhile; the queue then goes on.
  const channel::DownloadTask* AnsweredTask(int check, const channel::DownloadTask& key);
  // Reads, on the database thread, which other rows name the task's file. `transferred` is the size
  // of the task's complete partial file when its transfer has ended, and 0 before it begins.
  void ReadHolders(const channel::DownloadTask& task, std::int64_t transferred);
  void OnHoldersRead(int check, const channel::DownloadTask& key,
                     const std::optional<std::vector<channel::DownloadTask>>& holders,
                     std::int64_t transferred, int since);
  // Takes any file at the final name back as the partial file, and starts the transfer unless the
  // partial file there is not this edition's.
  void StartTransfer(const channel::DownloadTask& task);
  void OnFilesTakenBack(int check, const channel::DownloadTask& key, bool ours);
  // Another account's finished row names the task's file: it is shared when it is the episode,
  // and never touched.
  // `transferred` is the size of the task's complete partial file when its transfer has ended, and
  // 0 before it begins.
  // `since` is the host's `Releases()` when the holders were read.
  void ExamineSharedFile(const channel::DownloadTask& task,
                         const std::vector<channel::DownloadTask>& holders,
                         std::int64_t transferred, int since);
  void OnSharedFileExamined(int check, const channel::DownloadTask& key, SharedFile verdict,
                            std::int64_t size, std::int64_t transferred, int since);
  // The partial file is whole and the service's. It takes the final name unless another row's
  // file lies there, which is shared when it is the episode too and left alone when it is not.
  void CompleteTransfer(const channel::DownloadTask& task, std::int64_t size);
  // The task is FINISHED with the file that another row names, which stays as it is.
  void ShareFile(const channel::DownloadTask& task, std::int64_t size);
  // The task cannot go on while another row holds its file; it waits for that row, or the user's
  // retry, and the next one starts.
  void HoldTask(const channel::DownloadTask& task, DownloadLook look, const char* why, int since);
  void BeginTransfer(const channel::DownloadTask& task);
  void StopTransfer(int answer);
  void OnReport(const std::shared_ptr<Transfer>& transfer, const Report& report);
  void OnFailed(const std::shared_ptr<Transfer>& transfer, const Report& report);
  // Throws a damaged file away; the task starts over from its address and first byte.
  void DownloadAgain(const std::shared_ptr<Transfer>& transfer);
  // What came is not the file: it goes, and the row offers the retry.
  void RefuseWrongFile(const std::shared_ptr<Transfer>& transfer);
  // Throws the partial file away and asks for the whole file at the same address.
  void DownloadWhole(const channel::DownloadTask& task);
  // `size` is the complete partial file's, as its transfer measured it.
  bool FinishDownloadTask(const channel::DownloadTask& task, std::int64_t size);
  void ResetTask(const channel::DownloadTask& task, const char* why);
  // The speed meter: one reading now, the next a period later while a transfer runs.
  void ScheduleSpeedTick();
  void OnSpeedTick();

  CDownloadEngineHost& host_;
  const DownloadUsageReporter report_;
  channel::DownloadTask current_;  // Only its episode and quality.
  std::shared_ptr<Transfer> transfer_;
  CancelableClient address_request_;
  bool fetching_ = false;
  // Whether another row names the current task's file is being read, that file compared, or the
  // files at its name taken back. Each check has its number; a start or a stop makes the answer of
  // an earlier one stale.
  bool checking_ = false;
  int check_ = 0;
  int refetches_ = 0;                    // Fresh addresses since the last byte arrived.
  std::int64_t last_partial_size_ = -1;  // -1 until the transfer's first report.
  int slow_seconds_ = 0;
  std::string slow_report_key_;
  nbase::DelayedTask speed_tick_;
};
