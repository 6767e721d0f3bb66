#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/channel/download.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/request_params.h"
#include "platform/base/text.h"
#include "platform/base/weak_callback.h"
#include "utility/net/download_client.h"

class CHDownloadingBox;

// What the engine asks of the tab that lists its tasks.
class CDownloadEngineHost {
 public:
  // Null when the task has no row.
  virtual CHDownloadingBox* FindDownloadingBox(const channel::DownloadTask& task) = 0;
  virtual void RemoveRow(const channel::DownloadTask& task) = 0;
  virtual void ShowTip(const WString& text) = 0;

 protected:
  ~CDownloadEngineHost() = default;
};

// Turns the user's unfinished rows of the download table into episode files, one transfer at a
// time: fetches and decrypts each address, downloads into "<file>.jzdownload" on the download
// thread with resume, and renames the file when it is whole. Every change of a task is written to
// the store at once. UI thread only; the transfer reports on the download thread and hands its
// reports over here.
class CDownloadEngine : public virtual nbase::SupportWeakCallback {
 public:
  // 403s in a row, each answered with a fresh address, before the row offers a retry instead.
  static constexpr int kMaxRefetches = 3;

  explicit CDownloadEngine(CDownloadEngineHost& host) : host_(host) {}
  ~CDownloadEngine() override;

  // The user's tasks, as loaded. Replaced by a load.
  std::vector<channel::DownloadTask>& tasks() { return tasks_; }
  const channel::DownloadTask& current() const { return current_; }
  // A transfer runs, or its address is being fetched.
  bool IsBusy() const { return transfer_ || fetching_; }

  // Starts the next task unless one is under way. False when none was started.
  bool ContinueDownloadTask();
  bool StartDownloadTask(const channel::DownloadTask& task);
  // By value: callers pass current(), which the stop clears.
  bool StopDownloadTask(channel::DownloadTask task, bool by_user, bool remove_file);
  bool DeleteDownloadTask(const channel::DownloadTask& task);

  // The speed meter, once a second.
  void OnSpeedTick();

 private:
  // The stop state of one transfer: its callback reads it on the download thread.
  struct Transfer {
    explicit Transfer(channel::DownloadTask task) : task(std::move(task)) {}
    const channel::DownloadTask task;
    std::atomic<int> stop{utility::net::DOWNLOAD_CALLBACK_CONTINUE};
    // A progress report waits on the UI thread; a newer one then need not queue behind it.
    std::atomic<bool> report_pending{false};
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
  };

  void FetchDownloadUrl();
  void OnDownloadAddress(const EpisodeDownloadParam& param, const std::string& body);
  void FailAddress(const char* reason);
  bool PrepareFirstAddress(const std::string& address, const std::string& plain);
  void BeginTransfer();
  void StopTransfer(int answer);
  void OnReport(const std::shared_ptr<Transfer>& transfer, const Report& report);
  void OnFailed(const std::shared_ptr<Transfer>& transfer, const Report& report);
  bool FinishDownloadTask(channel::DownloadTask task);
  void ResetTask(channel::DownloadTask& task, const char* why);
  channel::DownloadTask* FindTask(const channel::DownloadTask& task);
  void Save(const channel::DownloadTask& task, bool with_sizes) const;

  CDownloadEngineHost& host_;
  std::vector<channel::DownloadTask> tasks_;
  channel::DownloadTask current_;
  std::shared_ptr<Transfer> transfer_;
  CancelableClient address_request_;
  bool fetching_ = false;
  int refetches_ = 0;  // Fresh addresses since the last byte arrived.
  std::int64_t last_partial_size_ = 0;
  int slow_seconds_ = 0;
  std::string slow_report_key_;
};

// The episode's file name in the download folder: a digest of what it is, and the address's
// extension when it is a plain one.
std::string DownloadFileName(const channel::DownloadTask& task, const std::string& address);
