#include "QvClient/downloads/download_engine.h"

#include <glog/logging.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/local/schema.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/downloads/download_files.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/downloads_model.h"
#include "platform/base/thread.h"
#include "platform/os/file.h"
#include "utility/encrypt.h"

namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskState;
using utility::net::DownloadCallbackState;

namespace {

constexpr std::int64_t kFastGrowth = 1 << 20;
// A resume answered with a range of another file.
constexpr int kPartialContent = 206;
constexpr int kSlowKilobytes = 500;
constexpr int kSlowSecondsReported = 20;
// How often a running transfer's progress reaches its row at most.
constexpr std::chrono::milliseconds kProgressPeriod{100};

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

void Remove(const std::string& path) {
  os::RemoveFile(path);
}

std::string Key(const DownloadTask& task) {
  return task.seasonId + "_" + task.episodeId + "@" + task.quality;
}

// The address grants access through its query, which logs must not keep.
std::string Loggable(const std::string& url) {
  return channel::WithoutQueries(url);
}

// Whether `etag` is the object store's hash of the content, and the file's content has it. Reads
// the whole file.
bool HasContentHash(const std::string& file, const std::string& etag) {
  return utility::encrypt::etag::IsContentHash(etag) &&
         utility::encrypt::etag::Matches(utility::encrypt::etag::GetETag(nbase::Utf8ToWide(file)),
                                         etag);
}

// Whether two files hold the same bytes. Reads both whole.
bool SameBytes(const std::string& one, const std::string& other) {
  std::ifstream a(one, std::ios::binary);
  std::ifstream b(other, std::ios::binary);
  if (!a || !b) return false;
  constexpr std::size_t kBlock = 1 << 20;
  std::string x(kBlock, '\0');
  std::string y(kBlock, '\0');
  while (a && b) {
    a.read(x.data(), kBlock);
    b.read(y.data(), kBlock);
    if (a.gcount() != b.gcount() ||
        std::string_view(x).substr(0, a.gcount()) != std::string_view(y).substr(0, b.gcount())) {
      return false;
    }
  }
  return a.eof() && b.eof();
}

// Whether a partial file that a refused range calls complete is the file the server named. The
// refusal says only that the sizes agree, and often names no ETag: the one that the first transfer
// was told is compared, as the task or the file kept it. Without a hash of the content to compare
// with, the file cannot be vouched for.
bool IsNamedFile(const std::string& partial, const std::string& task_etag,
                 const std::string& reply_etag) {
  std::string etag = task_etag;
  if (etag.empty()) etag = utility::net::StoredEntityTag(nbase::Utf8ToWide(partial));
  if (etag.empty()) etag = reply_etag;
  return HasContentHash(partial, etag);
}

CLocalData::DownloadTasks Finished(CLocalData::DownloadTasks tasks) {
  std::erase_if(
      tasks, [](const DownloadTask& task) { return task.state != DownloadTaskState::kFinished; });
  return tasks;
}

void Show(const DownloadTask& task, DownloadLook look) {
  CDownloadsModel::GetInstance().Show(task, look);
}

// A file at the episode's own name, for a row that is not finished, is not known to be the
// episode: it may be short, or hold other bytes. It becomes the partial file again, which the
// transfer then resumes, or finds complete and compares with what the server names. One beside a
// partial file of its own is not what that transfer wrote, and goes.
// Whether the file at the final name carries this edition's mark for this episode in this quality.
// Another account's is told apart by its row, which is asked before; one without a row is an
// orphan of ours. An unmarked file, or the other edition's, is nobody's to take.
bool IsOwnFile(const std::string& path, const DownloadTask& task) {
  const std::optional<DownloadTask> mark = ReadEpisodeIdentity(path);
  return mark && mark->seasonId == task.seasonId && mark->episodeId == task.episodeId &&
         mark->quality == task.quality;
}

// False when the partial file there carries another mark than this edition's for this episode:
// the other edition's, which names its files alike and may share the folder. That one is left as
// it is, and the transfer does not begin.
bool TakeBackFinalFile(const DownloadTask& task) {
  const std::string partial = PartialPath(task);
  if (HasEpisodeIdentity(partial) && !IsOwnFile(partial, task)) {
    LOG(WARNING) << "CDownloadEngine::Begin leaves a partial file it cannot call its own: "
                 << partial;
    return false;
  }
  if (!task.localPath.empty() && Exists(task.localPath)) {
    LOG(INFO) << "CDownloadEngine::Begin video file already exists: episode " << task.episodeId
              << " " << task.localPath;
    if (!IsOwnFile(task.localPath, task)) {
      // The other edition's, one from before files were marked, or the user's own: it stays.
      LOG(WARNING) << "CDownloadEngine::Begin leaves a file it cannot call its own: "
                   << task.localPath;
    } else if (Exists(partial) || !os::MoveFile(task.localPath, partial)) {
      Remove(task.localPath);
    }
  }
  LOG(INFO) << "CDownloadEngine::Begin " << (Exists(partial) ? "continue" : "start")
            << " download task: episode " << task.episodeId << " " << task.localPath;
  return true;
}

}  // namespace

CDownloadEngine::~CDownloadEngine() {
  // The transfer's callback outlives the engine on the download thread; it must stop there.
  StopTransfer(utility::net::DOWNLOAD_CALLBACK_STOP);
}

bool CDownloadEngine::Begin(const DownloadTask& task) {
  current_ = task.Key();
  last_partial_size_ = -1;
  // Whatever an earlier start was checking belongs to the past.
  ++check_;
  checking_ = false;
  if (task.episodeId.empty()) return false;
  // An address that can never work, kept from before it was checked, is asked for again.
  if (task.downloadUrl.empty() || task.state == DownloadTaskState::kInit ||
      task.state == DownloadTaskState::kReset || !IsDownloadAddress(task.downloadUrl)) {
    Show(task, DownloadLook::kWaiting);
    FetchDownloadUrl();
    return false;
  }
  // Nothing of the file is touched before the answer says whether it is another row's.
  ReadHolders(task, 0);
  return true;
}

int CDownloadEngine::BeginCheck() {
  checking_ = true;
  return ++check_;
}

bool CDownloadEngine::EndCheck(int check) {
  if (check != check_) return false;
  checking_ = false;
  return true;
}

const DownloadTask* CDownloadEngine::AnsweredTask(int check, const DownloadTask& key) {
  if (!EndCheck(check)) return nullptr;
  if (const DownloadTask* task = key.IsSameTask(current_) ? Current() : nullptr) return task;
  current_ = {};
  host_.ContinueDownloadTask();
  return nullptr;
}

void CDownloadEngine::ReadHolders(const DownloadTask& task, std::int64_t transferred) {
  const int check = BeginCheck();
  const auto read =
      ToWeakCallback([this, check, key = task.Key(), transferred, since = host_.Releases()](
                         const std::optional<CLocalData::DownloadTasks>& holders) {
        OnHoldersRead(check, key, holders, transferred, since);
      });
  const auto work = [task, read] {
    std::optional<CLocalData::DownloadTasks> holders(std::in_place);
    if (!CLocalData::GetInstance().LoadOtherTasksOfFile(task, *holders)) holders.reset();
    nbase::ThreadManager::PostTask(kThreadUi,
                                   [read, holders = std::move(holders)] { read(holders); });
  };
  // On the database thread, which first does the writes that wait: the table may be long. Should
  // that thread be gone, the answer still comes, so that the task is not left under way.
  if (!nbase::ThreadManager::PostTask(kThreadDb, work)) work();
}

void CDownloadEngine::OnHoldersRead(int check, const DownloadTask& key,
                                    const std::optional<CLocalData::DownloadTasks>& holders,
                                    std::int64_t transferred, int since) {
  const DownloadTask* task = AnsweredTask(check, key);
  if (!task) return;
  if (transferred <= 0) {
    if (!holders) {
      // Whether the file is another row's is not known, so nothing of it is touched.
      LOG(ERROR) << "CDownloadEngine::Begin start some download task failed:" << task->episodeId;
      Show(*task, DownloadLook::kRetry);
      current_ = {};
      return;
    }
    // Only the account signed in downloads: another account's row that is not finished is not
    // under way, and waiting for it would wait for ever. What it left is resumed and checked.
    const CLocalData::DownloadTasks finished = Finished(*holders);
    if (!finished.empty()) return ExamineSharedFile(*task, finished, 0, since);
    return StartTransfer(*task);
  }
  if (!holders) {
    // Whether the final name is another row's is not known, so nothing is put there. The partial
    // file stays whole, and the retry finds it complete.
    LOG(ERROR) << "CDownloadEngine::CompleteTransfer cannot tell whether another row holds "
               << task->localPath;
    Show(*task, DownloadLook::kRetry);
  } else {
    // Only a finished row holds the file at the final name.
    const CLocalData::DownloadTasks finished = Finished(*holders);
    if (!finished.empty()) return ExamineSharedFile(*task, finished, transferred, since);
    FinishDownloadTask(*task, transferred);
  }
  current_ = {};
  host_.ContinueDownloadTask();
}

void CDownloadEngine::StartTransfer(const DownloadTask& task) {
  const int check = BeginCheck();
  const auto taken = ToWeakCallback(
      [this, check, key = task.Key()](bool ours) { OnFilesTakenBack(check, key, ours); });
  // On the download thread, where it runs after any earlier transfer of the file has stopped
  // writing, and the transfer that resumes the partial file begins only on its answer.
  nbase::ThreadManager::PostTask(kThreadVideoDownload, [task, taken] {
    const bool ours = TakeBackFinalFile(task);
    nbase::ThreadManager::PostTask(kThreadUi, [taken, ours] { taken(ours); });
  });
  Show(task, DownloadLook::kWaiting);
}

void CDownloadEngine::OnFilesTakenBack(int check, const DownloadTask& key, bool ours) {
  const DownloadTask* task = AnsweredTask(check, key);
  if (!task) return;
  if (!ours) {
    return HoldTask(*task, DownloadLook::kWrongFile,
                    "a partial file it cannot call its own lies at its name", host_.Releases());
  }
  BeginTransfer(*task);
}

void CDownloadEngine::ExamineSharedFile(const DownloadTask& task,
                                        const std::vector<DownloadTask>& holders,
                                        std::int64_t transferred, int since) {
  // A transfer that has ended knows the episode best: by the tag that its bytes were checked
  // against, or else by those bytes themselves.
  std::string etag;
  std::string partial;
  if (transferred > 0) {
    if (utility::encrypt::etag::IsContentHash(task.etag)) etag = task.etag;
    partial = PartialPath(task);
  } else {
    for (const DownloadTask& holder : holders) {
      if (utility::encrypt::etag::IsContentHash(holder.etag)) etag = holder.etag;
    }
  }
  const int check = BeginCheck();
  LOG(INFO) << "CDownloadEngine::ExamineSharedFile compares the file that another row names: "
            << task.localPath;
  const auto examined = ToWeakCallback(
      [this, check, key = task.Key(), transferred, since](SharedFile verdict, std::int64_t size) {
        OnSharedFileExamined(check, key, verdict, size, transferred, since);
      });
  // The file is read whole, away from the UI thread; it is only read.
  nbase::ThreadManager::PostTask(
      kThreadVideoDownload,
      [path = task.localPath, partial, expected = transferred > 0 ? transferred : task.fileSize,
       etag, examined] {
        SharedFile verdict = SharedFile::kAbsent;
        std::int64_t size = 0;
        if (Exists(path)) {
          size = FileSizeOf(path);
          std::string tag = etag;
          if (partial.empty()) {
            tag = utility::net::StoredEntityTag(nbase::Utf8ToWide(path));
            if (!utility::encrypt::etag::IsContentHash(tag)) tag = etag;
          }
          const bool same = expected > 0 && size == expected &&
                            (utility::encrypt::etag::IsContentHash(tag) || partial.empty()
                                 ? HasContentHash(path, tag)
                                 : SameBytes(path, partial));
          verdict = same ? SharedFile::kSame : SharedFile::kOther;
        }
        nbase::ThreadManager::PostTask(kThreadUi,
                                       [examined, verdict, size] { examined(verdict, size); });
      });
}

void CDownloadEngine::OnSharedFileExamined(int check, const DownloadTask& key, SharedFile verdict,
                                           std::int64_t size, std::int64_t transferred, int since) {
  if (!EndCheck(check)) return;
  if (!key.IsSameTask(current_)) return;
  const DownloadTask* task = Current();
  if (!task) return;
  if (verdict == SharedFile::kAbsent) {
    if (transferred <= 0) return StartTransfer(*task);
    // The other row's file is gone: the episode takes its name again.
    FinishDownloadTask(*task, transferred);
    current_ = {};
    host_.ContinueDownloadTask();
    return;
  }
  // The partial file that this transfer wrote is not needed beside the other row's file, which
  // stays as it is either way.
  if (transferred > 0) Remove(PartialPath(*task));
  if (verdict == SharedFile::kOther) {
    return HoldTask(*task, DownloadLook::kWrongFile,
                    "another row's file lies at its name, and is not the episode", since);
  }
  if (transferred <= 0) {
    LOG(INFO) << "CDownloadEngine::Begin complete download task: episode " << task->episodeId << " "
              << task->localPath;
  }
  ShareFile(*task, size);
}

void CDownloadEngine::ShareFile(const DownloadTask& task, std::int64_t size) {
  DownloadTask finished = task;
  finished.state = DownloadTaskState::kFinished;
  finished.downloadedSize = size;
  host_.ChangeTask(finished, TaskWrite::kWhole);
  LOG(INFO) << "[DOWNLOAD] download finished, episode:" << finished.episodeId << " "
            << finished.localPath;
  current_ = {};
  host_.OnTaskFinished(finished);
  host_.ContinueDownloadTask();
}

void CDownloadEngine::CompleteTransfer(const DownloadTask& task, std::int64_t size) {
  ReadHolders(task, size);
}

void CDownloadEngine::HoldTask(const DownloadTask& task, DownloadLook look, const char* why,
                               int since) {
  LOG(WARNING) << "CDownloadEngine::HoldTask episode " << task.episodeId << " waits: " << why;
  // Not paused: the user did not ask for it, and it goes on by itself once the file is free, also
  // after a restart.
  DownloadTask held = task;
  held.state = DownloadTaskState::kWaiting;
  host_.ChangeTask(held, TaskWrite::kState);
  Show(held, look);
  host_.HoldTask(held, since);
  current_ = {};
  host_.ContinueDownloadTask();
}

void CDownloadEngine::BeginTransfer(const DownloadTask& task) {
  StopTransfer(utility::net::DOWNLOAD_CALLBACK_STOP);
  auto transfer = std::make_shared<Transfer>(task, PartialPath(task));
  transfer_ = transfer;
  // Marked before its first byte, so that the file is known again if its row is lost. On the
  // download thread, after a file at the final name has been taken back as the partial file.
  nbase::ThreadManager::PostTask(kThreadVideoDownload, [partial = transfer->partial, task] {
    if (os::File::Open(partial, os::File::Mode::kAppend, os::File::Lock::kNone)) {
      WriteEpisodeIdentity(partial, task);
    }
  });
  const auto on_report =
      ToWeakCallback([this, transfer](const Report& report) { OnReport(transfer, report); });
  const std::string requested = task.downloadUrl;
  // The bytes are hashed as they reach the file, on the file thread while more come, so that the
  // file is checked without reading it again. What a resumed transfer finds on the disk is read
  // once, when its first new byte arrives.
  const bool hashed = task.etag.empty() || utility::encrypt::etag::IsContentHash(task.etag);
  const auto observe = [transfer, hashed](std::int64_t position, std::string_view piece) {
    if (hashed && (position == 0 || (!transfer->hash && transfer->hashed == 0))) {
      transfer->hash =
          std::make_unique<utility::encrypt::etag::Hasher>([](std::function<void()> work) {
            nbase::ThreadManager::PostTask(kThreadFile, std::move(work));
          });
      transfer->resumed = position > 0;
      transfer->hashed = position;
      if (position > 0 && !transfer->hash->AddFrom(nbase::Utf8ToWide(transfer->partial),
                                                   static_cast<std::uint64_t>(position))) {
        transfer->hash.reset();
      }
    }
    if (transfer->hash && transfer->hashed == position) {
      transfer->hash->Add(piece);
      transfer->hashed += std::ssize(piece);
    } else {
      transfer->hash.reset();
    }
    if (transfer->on_disk < 0) transfer->begun = position;
    transfer->on_disk = position + std::ssize(piece);
  };
  CDataCenter::GetInstance().DownloadEpisodeFile(
      task.downloadUrl, nbase::Utf8ToWide(transfer->partial),
      [transfer, on_report, requested, report = report_](
          const std::string& /*url*/, const std::string& /*requested_url*/, const WString&,
          utility::net::DownloadState state, std::int64_t offset, std::int64_t content_length,
          std::int64_t downloaded, const std::string& etag, std::uint32_t error,
          int http_status) -> DownloadCallbackState {
        // Only this transfer's own state tells it to stop: a later one has a state of its own.
        if (const int stop = transfer->stop.load();
            stop != utility::net::DOWNLOAD_CALLBACK_CONTINUE) {
          return static_cast<DownloadCallbackState>(stop);
        }
        // A refused range that covers the whole file means that the file is complete, too.
        const bool refused_whole = state == utility::net::DOWNLOAD_STATE_FAILED &&
                                   error == utility::net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE &&
                                   offset == content_length;
        const bool complete = state == utility::net::DOWNLOAD_STATE_FINISHED || refused_whole;
        const std::int64_t reaches = refused_whole ? offset : offset + downloaded;
        // A reply of another size is not the file, whatever it holds: a proxy's page, a cut copy.
        const bool sized =
            transfer->size <= 0 ||
            (complete ? reaches == transfer->size
                      : content_length <= 0 || offset + content_length == transfer->size);
        bool wrong = !sized;
        bool damaged = false;
        if (complete && sized) {
          if (refused_whole) {
            damaged = !IsNamedFile(transfer->partial, transfer->etag, etag);
          } else if (utility::encrypt::etag::IsContentHash(etag)) {
            if (transfer->hash && transfer->hashed == reaches) {
              const bool named = utility::encrypt::etag::Matches(transfer->hash->Finish(), etag);
              // Bytes that waited on the disk between two transfers may have been spoilt there;
              // what one transfer sent from the first byte on is not what its tag names.
              (transfer->resumed ? damaged : wrong) = !named;
            } else {
              // Bytes that waited on the disk between two transfers may have been spoilt there.
              damaged = !HasContentHash(transfer->partial, etag);
            }
          }
        }
        if (complete && !damaged && !wrong) {
          report("DOWNLOAD_SUCCEED", "downloadurl=" + requested);
        } else if (state == utility::net::DOWNLOAD_STATE_FAILED && !complete && !wrong) {
          const char* description = error == utility::net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE
                                        ? "range_ne_offset"
                                    : error == utility::net::DOWNLOAD_ERROR_INCOMPLETE ? "tcp_break"
                                                                                       : "unkown";
          report("DOWNLOAD_FAILED", "errcode=" + std::to_string(error) + " errdesc=" + description +
                                        " downloadurl=" + requested);
        }
        if (wrong && state == utility::net::DOWNLOAD_STATE_DOWNLOADING) {
          // Nothing more of it is wanted.
          transfer->stop = utility::net::DOWNLOAD_CALLBACK_STOP_AND_DELETE;
        } else if (state == utility::net::DOWNLOAD_STATE_DOWNLOADING) {
          // Progress that the UI thread has not shown yet is replaced, not queued, and a row is
          // drawn again a few times a second at most: a fast line reports hundreds of times a
          // second, and the window would answer the user only between them. The end of the
          // transfer always goes through.
          const auto now = std::chrono::steady_clock::now();
          if ((transfer->posted && now - transfer->last_posted < kProgressPeriod) ||
              transfer->report_pending.exchange(true)) {
            return utility::net::DOWNLOAD_CALLBACK_CONTINUE;
          }
          transfer->posted = true;
          transfer->last_posted = now;
        }
        const Report report{state, offset,      content_length, downloaded, etag,
                            error, http_status, damaged,        wrong};
        nbase::ThreadManager::PostTask(kThreadUi, [on_report, report] { on_report(report); });
        return static_cast<DownloadCallbackState>(transfer->stop.load());
      },
      observe);
  LOG(INFO) << "CDownloadEngine::BeginTransfer start download video file:" << task.episodeId << "第"
            << task.sort << "集 " << Loggable(task.downloadUrl);
  DownloadTask started = task;
  started.state = DownloadTaskState::kStarted;
  host_.ChangeTask(started, TaskWrite::kState);
  slow_report_key_ = Key(task);
  slow_seconds_ = 0;
  report_("DOWNLOAD_START", slow_report_key_ + "@" + task.downloadUrl + "@" + task.srcUrl);
  ScheduleSpeedTick();
}

void CDownloadEngine::StopTransfer(int answer) {
  if (!transfer_) return;
  transfer_->stop = answer;
  transfer_.reset();
}

void CDownloadEngine::Stop(const DownloadTask& key, bool remove_file) {
  if (!key.IsSameTask(current_)) return;
  StopTransfer(remove_file ? utility::net::DOWNLOAD_CALLBACK_STOP_AND_DELETE
                           : utility::net::DOWNLOAD_CALLBACK_STOP);
  address_request_.CancelTaskTokens();
  fetching_ = false;
  ++check_;
  checking_ = false;
  current_ = {};
}

void CDownloadEngine::OnReport(const std::shared_ptr<Transfer>& transfer, const Report& report) {
  if (report.state == utility::net::DOWNLOAD_STATE_DOWNLOADING) transfer->report_pending = false;
  // The reports of a transfer that was stopped or replaced describe the past.
  if (transfer != transfer_) return;
  if (report.wrong) {
    transfer_.reset();
    return RefuseWrongFile(transfer);
  }
  if (report.state == utility::net::DOWNLOAD_STATE_FAILED) return OnFailed(transfer, report);
  if (report.state == utility::net::DOWNLOAD_STATE_FINISHED) {
    transfer_.reset();
    if (report.damaged) return DownloadAgain(transfer);
    if (const DownloadTask* entry = host_.FindTask(transfer->key)) {
      return CompleteTransfer(*entry, report.offset + report.downloaded);
    }
    current_ = {};
    host_.ContinueDownloadTask();
    return;
  }
  refetches_ = 0;
  const DownloadTask* entry = host_.FindTask(transfer->key);
  if (!entry) return;
  const std::int64_t total = report.offset + report.content_length;
  // The first report of every transfer records what a restart needs to show the task again. The
  // size is the address answer's, which the reply has matched.
  if (!transfer->progressed) {
    transfer->progressed = true;
    DownloadTask changed = *entry;
    if (changed.etag.empty() && local_data::IsEntityTag(report.etag)) changed.etag = report.etag;
    if (changed.fileSize <= 0) changed.fileSize = total;
    if (changed.state == DownloadTaskState::kWaiting ||
        changed.state == DownloadTaskState::kStarted) {
      changed.state = DownloadTaskState::kDownloading;
    }
    host_.ChangeTask(changed, TaskWrite::kWhole);
    entry = host_.FindTask(transfer->key);
    if (!entry) return;
  }
  CDownloadsModel::GetInstance().ShowProgress(*entry, report.offset + report.downloaded,
                                              entry->fileSize > 0 ? entry->fileSize : total);
}

void CDownloadEngine::OnFailed(const std::shared_ptr<Transfer>& transfer, const Report& report) {
  transfer_.reset();
  const DownloadTask* entry = host_.FindTask(transfer->key);
  const std::string where = " url=" + Loggable(transfer->url) + " file=" + transfer->partial;
  if (report.error == utility::net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE) {
    if (report.offset == report.content_length) {
      LOG(INFO) << "[DOWNLOAD] download failed, range = offset(" << report.offset << ")" << where;
      if (report.damaged) return DownloadAgain(transfer);
      if (entry) return CompleteTransfer(*entry, report.offset);
    } else {
      // The partial file does not belong to what the address serves: it can never be finished.
      LOG(WARNING) << "[DOWNLOAD] download failed, but range != offset(" << report.offset << ")"
                   << where;
      Remove(transfer->partial);
      if (entry) ResetTask(*entry, "the range was refused");
    }
    current_ = {};
    host_.ContinueDownloadTask();
    return;
  }
  if (!entry) return;
  if (report.error == utility::net::DOWNLOAD_ERROR_BAD_STATUS &&
      report.http_status == kPartialContent && report.offset > 0) {
    // The rest of another version, or of another range: the server did not honour If-Range, and
    // will answer the same way at every start. The partial file is worth nothing then.
    LOG(WARNING) << "[DOWNLOAD] the resume was answered with another range, episode:"
                 << entry->episodeId << where;
    return DownloadWhole(*entry);
  }
  // The row shows what is on the disk, which is more than the last report told.
  CDownloadsModel::GetInstance().ShowProgress(*entry, report.offset + report.downloaded,
                                              entry->fileSize);
  if (report.error == utility::net::DOWNLOAD_ERROR_BAD_STATUS && report.http_status == 403) {
    // The address has expired. One that is refused at once again will not do better the next
    // time, so after a few the user decides.
    if (refetches_ < kMaxRefetches) {
      ++refetches_;
      FetchDownloadUrl();
      return;
    }
    LOG(WARNING) << "CDownloadEngine::OnFailed every new address was refused:" << where;
    refetches_ = 0;
  }
  if (report.error == os::kErrorDiskFull) return Show(*entry, DownloadLook::kDiskFull);
  LOG(WARNING) << "CDownloadEngine::OnFailed error=" << report.error
               << " status=" << report.http_status << where;
  Show(*entry, DownloadLook::kRetry);
}

void CDownloadEngine::DownloadWhole(const DownloadTask& task) {
  const std::string partial = PartialPath(task);
  Remove(partial);
  if (Exists(partial)) {
    LOG(ERROR) << "CDownloadEngine::DownloadWhole cannot delete " << partial;
    return Show(task, DownloadLook::kRetry);
  }
  // What the first transfer was told belongs to the file that is gone.
  DownloadTask whole = task;
  whole.etag.clear();
  whole.fileSize = 0;
  host_.ChangeTask(whole, TaskWrite::kWhole);
  BeginTransfer(whole);
}

void CDownloadEngine::RefuseWrongFile(const std::shared_ptr<Transfer>& transfer) {
  LOG(WARNING) << "[DOWNLOAD] the reply is not the file that the service named, episode:"
               << transfer->key.episodeId << " url=" << Loggable(transfer->url);
  Remove(transfer->partial);
  const DownloadTask* entry = host_.FindTask(transfer->key);
  if (!entry) return;
  // What the reply was tagged with belongs to what is gone.
  DownloadTask changed = *entry;
  changed.etag.clear();
  host_.ChangeTask(changed, TaskWrite::kWhole);
  if (const DownloadTask* task = host_.FindTask(transfer->key)) {
    CDownloadsModel::GetInstance().ShowProgress(*task, 0, task->fileSize);
    Show(*task, DownloadLook::kWrongFile);
  }
}

void CDownloadEngine::DownloadAgain(const std::shared_ptr<Transfer>& transfer) {
  LOG(WARNING) << "[DOWNLOAD] the file is not what the server named, episode:"
               << transfer->key.episodeId << " " << transfer->partial;
  Remove(transfer->partial);
  if (const DownloadTask* entry = host_.FindTask(transfer->key)) {
    ResetTask(*entry, "its file is damaged");
  }
  current_ = {};
  host_.ContinueDownloadTask();
}

void CDownloadEngine::FetchDownloadUrl() {
  const DownloadTask* task = Current();
  if (!task) {
    LOG(ERROR) << "CDownloadEngine::FetchDownloadUrl failed to refetch download url: season_id="
               << current_.seasonId << "episode_id=" << current_.episodeId
               << "quality=" << current_.quality;
    return;
  }
  const EpisodeDownloadParam param{.seasonId = task->seasonId,
                                   .episodeSid = task->episodeId,
                                   .title = task->title,
                                   .seasonTag = task->seasonTag,
                                   .cover = task->cover,
                                   .quality = task->quality,
                                   .episodeNo = task->sort};
  address_request_.CancelTaskTokens();
  fetching_ = true;
  address_request_.AddTaskToken(CDataCenter::GetInstance().RequestEpisodeDownloadUrl(
      CAccountModel::GetInstance().GetToken(), param,
      CDataCenter::Parsed(channel::drama_parser::ReadDownloadSruct,
                          [this, param](const api::Reply<channel::DownloadStruct>& reply) {
                            OnDownloadAddress(param, reply);
                          })));
}

void CDownloadEngine::FailAddress(const char* reason) {
  LOG(WARNING) << "CDownloadEngine::OnDownloadAddress " << reason;
  if (const DownloadTask* task = Current()) Show(*task, DownloadLook::kRetry);
}

void CDownloadEngine::OnDownloadAddress(const EpisodeDownloadParam& param,
                                        const api::Reply<channel::DownloadStruct>& reply) {
  fetching_ = false;
  if (reply.IsFailed()) {
    LOG(WARNING)
        << "CDownloadEngine::OnDownloadAddress request video quality priority list failed.";
  }
  const DownloadTask* task = Current();
  if (!task || param.seasonId != task->seasonId || param.episodeSid != task->episodeId ||
      param.quality != task->quality) {
    LOG(INFO) << "CDownloadEngine::OnDownloadAddress current download task has changed, skip.";
    return;
  }
  if (reply.IsFailed()) {
    if (const DownloadTask* current = Current()) Show(*current, DownloadLook::kRetry);
    return;
  }
  if (const api::Refusal* refusal = reply.refusal()) {
    LOG(WARNING) << "CDownloadEngine::OnDownloadAddress the address was refused: " << refusal->code;
    CDownloadsModel::GetInstance().ShowRefusal(*task, nbase::Utf8ToWide(refusal->msg));
    return;
  }
  const channel::DownloadStruct& address = *reply.record();
  if (address.url.empty()) return FailAddress("download url is empty.");
  // A sign too short to hold the key decrypts nothing.
  const std::string plain = channel::DecryptStreamUrl(address.url, address.newSign);
  if (plain.empty()) return FailAddress("download decrypted url is empty.");
  if (!IsDownloadAddress(plain)) return FailAddress("download url is not a web address.");
  // The transfer finishes only at the size that the service names.
  std::int64_t size = 0;
  const auto [end, error] =
      std::from_chars(address.size.data(), address.size.data() + address.size.size(), size);
  if (error != std::errc() || end != address.size.data() + address.size.size() || size <= 0) {
    return FailAddress("download size is empty.");
  }

  DownloadTask changed = *task;
  if (changed.downloadUrl.empty() || changed.localPath.empty()) {
    if (!PrepareFirstAddress(changed, plain)) {
      // The folder went while the address was asked for; the queue tells the user.
      const DownloadTask key = std::exchange(current_, {});
      host_.StartDownloadTask(key);
      return;
    }
  } else {
    changed.downloadUrl = plain;
    changed.srcUrl = plain;
  }
  changed.fileSize = size;
  host_.ChangeTask(changed, TaskWrite::kWhole);
  host_.StartDownloadTask(current_);
}

bool CDownloadEngine::PrepareFirstAddress(DownloadTask& task, const std::string& address) {
  const std::string folder = DownloadFolder();
  if (folder.empty()) {
    LOG(ERROR) << "CDownloadEngine::PrepareFirstAddress there's no video cache dir available.";
    return false;
  }
  task.downloadUrl = address;
  task.srcUrl = address;
  // A row given back to a file that lies where it is keeps the file's path; any other gets the
  // name in the folder chosen now.
  const bool kept = task.state == DownloadTaskState::kWaiting && !task.localPath.empty();
  if (!kept) task.localPath = folder + DownloadFileName(task, address);
  task.state = DownloadTaskState::kWaiting;
  return true;
}

bool CDownloadEngine::FinishDownloadTask(const DownloadTask& task, std::int64_t size) {
  const std::string& final_path = task.localPath;
  const std::string partial = PartialPath(task);
  if (!final_path.empty() && Exists(final_path) && !IsOwnFile(final_path, task)) {
    // No row holds it, but nothing says it is this task's: it is not replaced. The caller goes on
    // with the queue.
    LOG(WARNING) << "CDownloadEngine::FinishDownloadTask episode " << task.episodeId
                 << " waits: a file it cannot call its own lies at " << final_path;
    Remove(partial);
    DownloadTask held = task;
    held.state = DownloadTaskState::kWaiting;
    host_.ChangeTask(held, TaskWrite::kState);
    Show(held, DownloadLook::kWrongFile);
    host_.HoldTask(held, host_.Releases());
    return false;
  }
  // The transfer vouched for the partial file; whatever else lies at the final name did not come
  // from it.
  bool done = !final_path.empty() && size > 0;
  if (done) {
    if (Exists(final_path)) Remove(final_path);
    done = os::MoveFile(partial, final_path);
    if (!done) {
      LOG(ERROR) << "CDownloadEngine::FinishDownloadTask rename video file failed, error=" << errno
                 << " episode:" << task.episodeId;
      Remove(partial);
    }
  }
  if (!done) {
    ResetTask(task, "its files are unusable");
    return false;
  }
  DownloadTask finished = task;
  finished.state = DownloadTaskState::kFinished;
  finished.downloadedSize = size;
  host_.ChangeTask(finished, TaskWrite::kWhole);
  LOG(INFO) << "[DOWNLOAD] download finished, episode:" << task.episodeId << " " << final_path;
  if (finished.IsSameTask(current_)) current_ = {};
  host_.OnTaskFinished(finished);
  return true;
}

void CDownloadEngine::ResetTask(const DownloadTask& task, const char* why) {
  DownloadTask reset = task;
  reset.Reset();
  host_.ChangeTask(reset, TaskWrite::kReset);
  LOG(INFO) << "[DOWNLOAD] download task was reset, episode:" << task.episodeId << ", " << why;
}

void CDownloadEngine::ScheduleSpeedTick() {
  if (speed_tick_.IsArmed()) return;
  speed_tick_.Arm(kSpeedPeriod, [this] {
    if (!transfer_) return;
    OnSpeedTick();
    ScheduleSpeedTick();
  });
}

void CDownloadEngine::OnSpeedTick() {
  // Without a transfer there is no speed, and the task's last look (disk full, retry) stays.
  const DownloadTask* task = transfer_ ? Current() : nullptr;
  if (!task) return;
  // What reached the file, as the transfer wrote it: nothing reads the disk here.
  std::int64_t growth = 0;
  if (const std::int64_t size = transfer_->on_disk; size >= 0) {
    if (last_partial_size_ < 0) last_partial_size_ = transfer_->begun;
    growth = std::max<std::int64_t>(size - last_partial_size_, 0);
    last_partial_size_ = size;
  }
  char text[32];
  if (growth > kFastGrowth) {
    std::snprintf(text, sizeof text, "%.2f M/s", static_cast<double>(growth) / 1024 / 1024);
  } else {
    const int kilobytes = static_cast<int>(growth / 1024);
    std::snprintf(text, sizeof text, "%d KB/s", kilobytes);
    if (kilobytes < kSlowKilobytes) ++slow_seconds_;
  }
  CDownloadsModel::GetInstance().ShowSpeed(*task, nbase::Utf8ToWide(text));
  if (slow_seconds_ >= kSlowSecondsReported && !slow_report_key_.empty() &&
      slow_report_key_ == Key(*task)) {
    report_("DOWNLOAD_2SLOW", slow_report_key_ + "@" + task->downloadUrl + "@" + task->srcUrl);
    slow_report_key_.clear();
  }
}
