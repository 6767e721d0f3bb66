#include "QvClient/frame/download/download_engine.h"

#include <glog/logging.h>

#include <cstdio>
#include <filesystem>

#include "QvClient/data/channel/drama.h"
#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/downloads_model.h"
#include "QvClient/ui/download/download_rows.h"
#include "platform/base/thread.h"
#include "platform/os/file.h"
#include "utility/encrypt.h"

namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskState;
using utility::net::DownloadCallbackState;

namespace {

constexpr char kPartialSuffix[] = ".jzdownload";
constexpr std::int64_t kFastGrowth = 1 << 20;
constexpr int kSlowKilobytes = 500;
constexpr int kSlowSecondsReported = 20;

std::string PartialPath(const DownloadTask& task) {
  return task.localPath + kPartialSuffix;
}

std::int64_t SizeOf(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

void Remove(const std::string& path) {
  std::error_code error;
  fs::remove(path, error);
}

std::string Key(const DownloadTask& task) {
  return task.seasonId + "_" + task.episodeId + "@" + task.quality;
}

// The address grants access through its query, which logs must not keep.
std::string Loggable(const std::string& url) {
  return channel::WithoutQueries(url);
}

bool IsSignedInVip() {
  return CAccountModel::GetInstance().IsVip();
}

}  // namespace

std::string DownloadFileName(const DownloadTask& task, const std::string& address) {
  std::string name = utility::encrypt::md5::GetMD5(task.title + task.seasonId + task.episodeId +
                                                   task.quality + "0");
  const std::size_t query = address.find('?');
  if (query == std::string::npos) return name;
  const std::string path = address.substr(0, query);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return name;
  // The service chooses the address: an "extension" that holds a separator would lead the file
  // out of the download folder.
  const std::string extension = path.substr(dot);
  if (extension.find_first_of("/\\") == std::string::npos) name += extension;
  return name;
}

CDownloadEngine::~CDownloadEngine() {
  // The transfer's callback outlives the engine on the download thread; it must stop there.
  StopTransfer(utility::net::DOWNLOAD_CALLBACK_STOP);
}

DownloadTask* CDownloadEngine::FindTask(const DownloadTask& task) {
  const auto found = std::ranges::find_if(
      tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  return found == tasks_.end() ? nullptr : &*found;
}

void CDownloadEngine::Save(const DownloadTask& task, bool with_sizes) const {
  auto& store = CLocalData::GetInstance();
  with_sizes ? store.UpdateDownloadTask(task) : store.UpdateDownloadTaskState(task);
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kState, task);
}

bool CDownloadEngine::ContinueDownloadTask() {
  // Starting while a transfer or its address request runs would fetch one file twice.
  if (IsBusy()) return false;
  current_ = {};
  if (tasks_.empty()) {
    LOG(INFO) << "CDownloadEngine::ContinueDownloadTask current task list is empty.";
    return false;
  }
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
  for (const auto state : {DownloadTaskState::kStarted, DownloadTaskState::kWaiting,
                           DownloadTaskState::kInit, DownloadTaskState::kReset}) {
    if (!next) next = of(state);
  }
  if (!next) return false;
  StartDownloadTask(DownloadTask(*next));
  return true;
}

bool CDownloadEngine::StartDownloadTask(const DownloadTask& task) {
  if (!IsSignedInVip()) {
    if (CHDownloadingBox* row = host_.FindDownloadingBox(task)) {
      row->SetErrorText(u"VIP权益失效，请先开通VIP再继续下载");
    }
    LOG(WARNING) << "CDownloadEngine::StartDownloadTask can only start download task of vip users.";
    return false;
  }
  current_ = task;
  last_partial_size_ = 0;
  if (current_.episodeId.empty()) return false;
  if (current_.downloadUrl.empty() || current_.state == DownloadTaskState::kInit ||
      current_.state == DownloadTaskState::kReset) {
    FetchDownloadUrl();
    return false;
  }
  if (Exists(current_.localPath)) {
    if (SizeOf(current_.localPath) > 0) {
      LOG(INFO) << "CDownloadEngine::StartDownloadTask complete download task: episode "
                << current_.episodeId << " " << current_.localPath;
      FinishDownloadTask(current_);
      current_ = {};
      ContinueDownloadTask();
      return true;
    }
    // An empty file there would send the task round from reset to start without end.
    Remove(current_.localPath);
  }
  LOG(INFO) << "CDownloadEngine::StartDownloadTask "
            << (Exists(PartialPath(current_)) ? "continue" : "start") << " download task: episode "
            << current_.episodeId;
  CHDownloadingBox* row = host_.FindDownloadingBox(current_);
  if (!row) return false;
  if (!row->OnStart()) {
    LOG(WARNING) << "CDownloadEngine::StartDownloadTask start some download task failed:"
                 << current_.episodeId;
    return false;
  }
  BeginTransfer();
  return true;
}

void CDownloadEngine::BeginTransfer() {
  StopTransfer(utility::net::DOWNLOAD_CALLBACK_STOP);
  auto transfer = std::make_shared<Transfer>(current_);
  transfer_ = transfer;
  const auto on_report =
      ToWeakCallback([this, transfer](const Report& report) { OnReport(transfer, report); });
  const std::string requested = current_.downloadUrl;
  CDataCenter::GetInstance().DownloadEpisodeFile(
      current_.downloadUrl, nbase::Utf8ToWide(PartialPath(current_)),
      [transfer, on_report, requested](
          const std::string& /*url*/, const std::string& /*requested_url*/, const WString&,
          utility::net::DownloadState state, std::int64_t offset, std::int64_t content_length,
          std::int64_t downloaded, const std::string& etag, std::uint32_t error,
          int http_status) -> DownloadCallbackState {
        // Only this transfer's own state tells it to stop: a later one has a state of its own.
        if (const int stop = transfer->stop.load();
            stop != utility::net::DOWNLOAD_CALLBACK_CONTINUE) {
          return static_cast<DownloadCallbackState>(stop);
        }
        if (state == utility::net::DOWNLOAD_STATE_FINISHED) {
          analytics::ReportErrorPingback("DOWNLOAD_SUCCEED", "downloadurl=" + requested);
        } else if (state == utility::net::DOWNLOAD_STATE_FAILED &&
                   !(error == utility::net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE &&
                     offset == content_length)) {
          const char* description = error == utility::net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE
                                        ? "range_ne_offset"
                                    : error == utility::net::DOWNLOAD_ERROR_INCOMPLETE ? "tcp_break"
                                                                                       : "unkown";
          analytics::ReportErrorPingback("DOWNLOAD_FAILED", "errcode=" + std::to_string(error) +
                                                                " errdesc=" + description +
                                                                " downloadurl=" + requested);
        }
        // Progress that the UI thread has not shown yet is replaced, not queued; the end of the
        // transfer always goes through.
        if (state == utility::net::DOWNLOAD_STATE_DOWNLOADING &&
            transfer->report_pending.exchange(true)) {
          return utility::net::DOWNLOAD_CALLBACK_CONTINUE;
        }
        const Report report{state, offset, content_length, downloaded, etag, error, http_status};
        nbase::ThreadManager::PostTask(kThreadUi, [on_report, report] { on_report(report); });
        return utility::net::DOWNLOAD_CALLBACK_CONTINUE;
      });
  LOG(INFO) << "CDownloadEngine::BeginTransfer start download video file:" << current_.episodeId
            << "第" << current_.sort << "集 " << Loggable(current_.downloadUrl);
  current_.state = DownloadTaskState::kStarted;
  if (DownloadTask* entry = FindTask(current_)) *entry = current_;
  Save(current_, false);
  last_partial_size_ = SizeOf(PartialPath(current_));
  slow_report_key_ = Key(current_);
  slow_seconds_ = 0;
  analytics::ReportErrorPingback(
      "DOWNLOAD_START", slow_report_key_ + "@" + current_.downloadUrl + "@" + current_.srcUrl);
}

void CDownloadEngine::StopTransfer(int answer) {
  if (!transfer_) return;
  transfer_->stop = answer;
  transfer_.reset();
}

void CDownloadEngine::OnReport(const std::shared_ptr<Transfer>& transfer, const Report& report) {
  if (report.state == utility::net::DOWNLOAD_STATE_DOWNLOADING) transfer->report_pending = false;
  // The reports of a transfer that was stopped or replaced describe the past.
  if (transfer != transfer_) return;
  if (report.state == utility::net::DOWNLOAD_STATE_FAILED) return OnFailed(transfer, report);
  if (report.state == utility::net::DOWNLOAD_STATE_FINISHED) {
    transfer_.reset();
    if (DownloadTask* entry = FindTask(transfer->task)) {
      FinishDownloadTask(*entry);
    }
    current_ = {};
    ContinueDownloadTask();
    return;
  }
  refetches_ = 0;
  DownloadTask* entry = FindTask(transfer->task);
  if (!entry) return;
  const std::int64_t total = report.offset + report.content_length;
  // The first report of every transfer records what a restart needs to show the row again.
  if (!transfer->progressed || entry->fileSize != total) {
    transfer->progressed = true;
    if (entry->etag.empty()) entry->etag = report.etag;
    entry->fileSize = total;
    if (entry->state == DownloadTaskState::kWaiting ||
        entry->state == DownloadTaskState::kStarted) {
      entry->state = DownloadTaskState::kDownloading;
    }
    Save(*entry, true);
    current_ = *entry;
  }
  if (CHDownloadingBox* row = host_.FindDownloadingBox(*entry)) {
    row->UpdateProgress(total, report.offset + report.downloaded, report.state, 0);
  }
}

void CDownloadEngine::OnFailed(const std::shared_ptr<Transfer>& transfer, const Report& report) {
  transfer_.reset();
  DownloadTask* entry = FindTask(transfer->task);
  CHDownloadingBox* row = entry ? host_.FindDownloadingBox(*entry) : nullptr;
  const std::string where =
      " url=" + Loggable(transfer->task.downloadUrl) + " file=" + PartialPath(transfer->task);
  if (report.error == utility::net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE) {
    if (report.offset == report.content_length) {
      LOG(INFO) << "[DOWNLOAD] download failed, range = offset(" << report.offset << ")" << where;
      if (entry) FinishDownloadTask(*entry);
    } else {
      // The partial file does not belong to what the address serves: it can never be finished.
      LOG(WARNING) << "[DOWNLOAD] download failed, but range != offset(" << report.offset << ")"
                   << where;
      Remove(PartialPath(transfer->task));
      if (entry) ResetTask(*entry, "the range was refused");
      if (row && entry) row->SetTask(*entry);
    }
    current_ = {};
    ContinueDownloadTask();
    return;
  }
  if (!entry) return;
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
  if (!row) return;
  if (report.error == os::kErrorDiskFull) {
    host_.ShowTip(u"请先清理设备存储空间");
    row->UpdateProgress(0, 0, utility::net::DOWNLOAD_STATE_FAILED, os::kErrorDiskFull);
    return;
  }
  LOG(WARNING) << "CDownloadEngine::OnFailed error=" << report.error
               << " status=" << report.http_status << where;
  row->ShowRetry();
}

void CDownloadEngine::FetchDownloadUrl() {
  if (!current_.IsValid()) {
    LOG(ERROR) << "CDownloadEngine::FetchDownloadUrl failed to refetch download url: season_id="
               << current_.seasonId << "episode_id=" << current_.episodeId
               << "quality=" << current_.quality;
    return;
  }
  const EpisodeDownloadParam param{.seasonId = current_.seasonId,
                                   .episodeSid = current_.episodeId,
                                   .title = current_.title,
                                   .seasonTag = current_.seasonTag,
                                   .cover = current_.cover,
                                   .quality = current_.quality,
                                   .episodeNo = current_.sort};
  address_request_.CancelTaskTokens();
  fetching_ = true;
  address_request_.AddTaskToken(CDataCenter::GetInstance().RequestEpisodeDownloadUrl(
      GetLoginToken(), param,
      [this, param](const std::string& body) { OnDownloadAddress(param, body); }));
}

void CDownloadEngine::FailAddress(const char* reason) {
  LOG(WARNING) << "CDownloadEngine::OnDownloadAddress " << reason;
  if (CHDownloadingBox* row = host_.FindDownloadingBox(current_)) row->ShowRetry();
}

void CDownloadEngine::OnDownloadAddress(const EpisodeDownloadParam& param,
                                        const std::string& body) {
  fetching_ = false;
  if (param.seasonId != current_.seasonId || param.episodeSid != current_.episodeId ||
      param.quality != current_.quality) {
    LOG(INFO) << "CDownloadEngine::OnDownloadAddress current download task has changed, skip.";
    return;
  }
  if (body.empty()) return FailAddress("request download url failed.");
  const channel::DownloadStruct address = channel::drama_parser::ParseDownloadSruct(body);
  if (address.url.empty()) return FailAddress("download url is empty.");
  // A sign too short to hold the key decrypts nothing.
  const std::string plain = channel::DecryptStreamUrl(address.url, address.newSign);
  if (plain.empty()) return FailAddress("download decrypted url is empty.");

  if (current_.downloadUrl.empty() || current_.localPath.empty()) {
    if (!PrepareFirstAddress(plain, plain)) return;
  } else {
    current_.downloadUrl = plain;
    current_.srcUrl = plain;
    if (DownloadTask* entry = FindTask(current_)) {
      entry->downloadUrl = plain;
      entry->srcUrl = plain;
    }
    CLocalData::GetInstance().UpdateDownloadTask(current_);
  }
  if (CHDownloadingBox* row = host_.FindDownloadingBox(current_)) {
    row->SetTask(current_);
    StartDownloadTask(DownloadTask(current_));
  }
}

bool CDownloadEngine::PrepareFirstAddress(const std::string& address, const std::string& plain) {
  const std::string folder = DownloadFolder();
  if (folder.empty()) {
    LOG(ERROR) << "CDownloadEngine::PrepareFirstAddress there's no video cache dir available.";
    return false;
  }
  const auto free = FreeDiskBytes(folder);
  if (!free) return false;
  if (*free < kMinFreeDiskBytes) {
    LOG(WARNING) << "CDownloadEngine::PrepareFirstAddress free space " << *free;
    if (CHDownloadingBox* row = host_.FindDownloadingBox(current_)) {
      row->UpdateProgress(0, 0, utility::net::DOWNLOAD_STATE_FAILED, os::kErrorDiskFull);
    }
    return false;
  }
  current_.downloadUrl = address;
  current_.srcUrl = plain;
  current_.localPath = folder + DownloadFileName(current_, address);
  current_.state = DownloadTaskState::kWaiting;
  if (DownloadTask* entry = FindTask(current_)) *entry = current_;
  CLocalData::GetInstance().StartDownloadTask(current_);
  return true;
}

bool CDownloadEngine::StopDownloadTask(DownloadTask task, bool by_user, bool remove_file) {
  if (!task.IsValid()) {
    LOG(INFO) << "CDownloadEngine::StopDownloadTask no need stop empty task.";
    return true;
  }
  const bool is_current = task.IsSameTask(current_);
  if (is_current) {
    StopTransfer(remove_file ? utility::net::DOWNLOAD_CALLBACK_STOP_AND_DELETE
                             : utility::net::DOWNLOAD_CALLBACK_STOP);
    address_request_.CancelTaskTokens();
    fetching_ = false;
    current_ = {};
  }
  DownloadTask* entry = FindTask(task);
  DownloadTask stopped = entry ? *entry : task;
  stopped.state = by_user ? DownloadTaskState::kPaused : DownloadTaskState::kWaiting;
  if (entry) *entry = stopped;
  Save(stopped, false);
  if (CHDownloadingBox* row = host_.FindDownloadingBox(task)) row->OnStop(by_user);
  return true;
}

bool CDownloadEngine::DeleteDownloadTask(const DownloadTask& task) {
  StopDownloadTask(task, true, true);
  if (!CLocalData::GetInstance().DeleteDownloadTask(task)) {
    LOG(ERROR) << "CDownloadEngine::DeleteDownloadTask delete download task failed: episode:"
               << task.episodeId;
    return false;
  }
  host_.RemoveRow(task);
  DownloadTask removed = task;
  if (DownloadTask* entry = FindTask(task)) removed = *entry;
  std::erase_if(tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  if (!removed.localPath.empty()) Remove(PartialPath(removed));
  LOG(INFO) << "CDownloadEngine::DeleteDownloadTask delete download task succeed: episode:"
            << task.episodeId;
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kRemoved, removed);
  return true;
}

bool CDownloadEngine::FinishDownloadTask(DownloadTask task) {
  const std::string& final_path = task.localPath;
  const std::string partial = PartialPath(task);
  bool done = !final_path.empty() && SizeOf(final_path) > 0;
  if (!done && !final_path.empty() && !Exists(final_path) && SizeOf(partial) > 0) {
    std::error_code error;
    fs::rename(partial, final_path, error);
    done = !error;
    if (error) {
      LOG(ERROR) << "CDownloadEngine::FinishDownloadTask rename video file failed, error="
                 << error.value() << " episode:" << task.episodeId;
      Remove(partial);
    }
  }
  if (!done) {
    ResetTask(task, "its files are unusable");
    if (CHDownloadingBox* row = host_.FindDownloadingBox(task)) row->SetTask(task);
    return false;
  }
  Remove(partial);
  task.state = DownloadTaskState::kFinished;
  task.downloadedSize = SizeOf(final_path);
  CLocalData::GetInstance().UpdateDownloadTask(task);
  LOG(INFO) << "[DOWNLOAD] download finished, episode:" << task.episodeId << " " << final_path;
  host_.RemoveRow(task);
  std::erase_if(tasks_, [&](const DownloadTask& entry) { return entry.IsSameTask(task); });
  if (task.IsSameTask(current_)) current_ = {};
  CEventHub::GetInstance().Notify(AppEvent::kDownloadFinished);
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kFinished, task);
  return true;
}

void CDownloadEngine::ResetTask(DownloadTask& task, const char* why) {
  task.Reset();
  if (DownloadTask* entry = FindTask(task)) *entry = task;
  CLocalData::GetInstance().ResetDownloadTask(task);
  CDownloadsModel::GetInstance().Announce(CDownloadsModel::Change::kState, task);
  LOG(INFO) << "[DOWNLOAD] download task was reset, episode:" << task.episodeId << ", " << why;
}

void CDownloadEngine::OnSpeedTick() {
  // Without a transfer there is no speed, and the row's own text (disk full, retry) stays.
  if (!transfer_ || !current_.IsValid()) return;
  const std::int64_t size = SizeOf(PartialPath(current_));
  const std::int64_t growth = std::max<std::int64_t>(size - last_partial_size_, 0);
  last_partial_size_ = size;
  char text[32];
  if (growth > kFastGrowth) {
    std::snprintf(text, sizeof text, "%.2f M/s", static_cast<double>(growth) / 1024 / 1024);
  } else {
    const int kilobytes = static_cast<int>(growth / 1024);
    std::snprintf(text, sizeof text, "%d KB/s", kilobytes);
    if (kilobytes < kSlowKilobytes) ++slow_seconds_;
  }
  if (CHDownloadingBox* row = host_.FindDownloadingBox(current_)) {
    row->SetSpeedText(nbase::Utf8ToWide(text));
  }
  if (slow_seconds_ >= kSlowSecondsReported && !slow_report_key_.empty() &&
      slow_report_key_ == Key(current_)) {
    analytics::ReportErrorPingback(
        "DOWNLOAD_2SLOW", slow_report_key_ + "@" + current_.downloadUrl + "@" + current_.srcUrl);
    slow_report_key_.clear();
  }
}
