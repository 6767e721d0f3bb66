/*
 * Fetches one subtitle file into the cache folder on the download's own thread and posts the
 * outcome to the UI thread. A file already in the cache ends the work at once; otherwise the text
 * goes to a temporary file, is sorted there and then moved to its final name. A failed fetch is
 * tried once more after a delay, on the fallback host if the address has a known one.
 */
#include "QvClient/playback/subtitle_download.h"

#include <glog/logging.h>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/http_transport.h"
#include "platform/base/thread.h"
#include "platform/os/file.h"
#include "platform/os/tick_count.h"
#include "utility/file_system.h"
#include "utility/service_config.h"

using nbase::ThreadManager;
using utility::fs::FileSystem;

namespace {

constexpr char kLog[] = "CPlayerWindow::DownloadSubtitleFile [SUBTITLE] ";
constexpr nbase::Milliseconds kRetryDelay{1000};

// The slash after the host keeps a longer name that merely begins the same from matching, and the
// second test keeps an unset host from matching an address that starts with a slash. An address on
// neither host comes back unchanged, so the retry then asks the same one again.
std::string OnFallbackHost(const std::string& url) {
  const auto [first, second, fallback] = utility::GetServiceConfig().subtitle_hosts;
  for (const std::string& host : {first, second}) {
    if (url.starts_with(host + '/') && !host.empty()) return fallback + url.substr(host.size());
  }
  return url;
}

// Runs on the calling thread: that of StartSubtitleDownload's caller for the first step, the
// download's thread for the later ones.
void Report(const SubtitleDownload& download, const char* step, const std::string& tail = {}) {
  if (!download.report) return;
  download.report(analytics::ErrorStage::kStarting, download.detail, download.episode, step,
                  "drama_id=" + std::to_string(download.episode.drama_id) +
                      " episode_id=" + download.episode.episode_id +
                      " subtitle=" + download.entry.name + " url=" + download.entry.path + tail);
}

bool Fetch(const std::string& url, const WString& path) {
  const std::uint64_t start = os::GetTickCount64();
  std::int64_t size = 0;
  const bool fetched = CHttpTransport::GetInstance().Download(url, path, size);
  LOG(INFO) << kLog << "download subtitle end and " << (fetched ? "succeed" : "failed") << " takes "
            << os::GetTickCount64() - start << " ms.";
  return fetched;
}

// A file that cannot be sorted is still good enough to show.
bool SortAndKeep(const WString& temp, const std::string& path, const std::string& subject) {
  // Sorting comes before the move because whatever exists under the final name is taken as
  // finished by the cache check. Only the move decides the result.
  const bool sorted = FileSystem::sort_srt_subtitle_file(temp);
  LOG_IF(ERROR, !sorted) << kLog << "download subtitle succeed and move succeed, but sort failed:"
                         << subject;
  const bool moved = os::MoveFile(nbase::WideToUtf8(temp), path);
  LOG_IF(ERROR, !moved) << kLog
                        << "download subtitle succeed, but move tmp file failed:" << subject;
  return moved;
}

void DownloadSubtitleFile(const SubtitleDownload& download, bool is_retry) {
  // A stop ends the work silently: `done` is not called, so a caller must not wait for it while
  // shutting down.
  if (nbase::IsStopRequested()) return;
  const auto finish = [&](bool ok) {
    // Binds a copy of the callback, which therefore outlives this call and its `download`.
    ThreadManager::PostTask(kThreadUi, std::bind_front(download.done, ok));
  };
  const std::string path = GetSubtitleCachePath(download.entry);
  const std::string url = is_retry ? OnFallbackHost(download.entry.path) : download.entry.path;
  const std::string subject =
      download.entry.name + " path:" + path + " url:" + channel::WithoutQueries(url);
  const std::string attempt = is_retry ? " is_retry=true" : " is_retry=false";

  // The retry passes here too, so a file that has arrived in the meantime is used without a second
  // fetch.
  if (FileSystem::path_file_exists(nbase::Utf8ToWide(path))) {
    LOG(INFO) << kLog << "subtitle file exists, adding:" << subject;
    finish(true);
    return Report(download, "启用缓存字幕", attempt);
  }

  LOG(INFO) << kLog << "subtitle file not exist, download subtitle begin, " << subject;
  LOG_IF(INFO, is_retry) << kLog << "download subtitle retry with new domain "
                         << channel::WithoutQueries(url);
  Report(download, "开始下载字幕", attempt);
  const WString temp = nbase::Utf8ToWide(path) + WString(GetEdition().temp_suffix);
  if (Fetch(url, temp)) {
    Report(download, "字幕下载完成", attempt);
    return finish(SortAndKeep(temp, path, subject));
  }

  // Removes what a broken fetch may have left under the temporary name.
  os::DeleteUnlockedFile(nbase::WideToUtf8(temp));
  Report(download, "字幕下载错误", attempt);
  LOG(ERROR) << kLog << "download subtitle failed:" << subject;
  // Limits the work to two attempts. A failure to move the file does not come this far and is
  // reported without a retry.
  if (is_retry) return finish(false);
  // The lambda holds its own copy of `download`, as the reference may be gone when the delay of
  // 1000 ms is over.
  ThreadManager::PostDelayedTask(
      download.thread, [download] { DownloadSubtitleFile(download, true); }, kRetryDelay);
}

}  // namespace

// The name comes from the address alone, so entries with the same address are looked up under the
// same input, whatever their own names.
std::string GetSubtitleCachePath(const channel::SubTitleStruct& entry) {
  // Without an address the name would be empty, and the path that of the folder.
  if (entry.path.empty()) return {};
  return nbase::WideToUtf8(FileSystem::get_subtitle_cache_dir() +
                           FileSystem::generate_file_name(entry.path));
}

void StartSubtitleDownload(SubtitleDownload download) {
  if (download.entry.path.empty()) {
    // Posted rather than called, so the callback does not run inside this function, even for a
    // failure known at once.
    ThreadManager::PostTask(kThreadUi, std::bind_front(download.done, false));
    return;
  }
  Report(download, "准备下载字幕");
  // Read out beforehand, because `download` is moved into the lambda within the same call that
  // needs the thread.
  const ThreadId thread = download.thread;
  ThreadManager::PostTask(
      thread, [download = std::move(download)] { DownloadSubtitleFile(download, false); });
}
