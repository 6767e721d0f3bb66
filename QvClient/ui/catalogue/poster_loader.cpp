#include "QvClient/ui/catalogue/poster_loader.h"

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/worker.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/os/folders.h"
#include "utility/image.h"

namespace {

namespace fs = std::filesystem;

// Enough to keep the poster threads busy. The rest queue here, where they can still be dropped, so
// that the pictures of a page that is gone do not hold up those of the next.
constexpr int kMaxRunning = 9;

// Decodes the picture, so it is work for a worker.
bool MoveIntoCache(bool downloaded, const WString& temporary, const WString& path) {
  std::error_code error;
  if (downloaded && utility::image::IsDecodablePicture(temporary)) {
    fs::rename(nbase::WideToUtf8(temporary), nbase::WideToUtf8(path), error);
    if (!error) return true;
  }
  fs::remove(nbase::WideToUtf8(temporary), error);
  return false;
}

// Decodes the picture, so it is work for a worker. One that does not decode is deleted, to make
// room for a new download.
bool CheckCached(const WString& path) {
  if (utility::image::IsDecodablePicture(path)) return true;
  std::error_code error;
  fs::remove(nbase::WideToUtf8(path), error);
  LOG(WARNING) << "CPosterLoader::CheckCached deleted a cached picture that does not decode: "
               << nbase::WideToUtf8(path);
  return false;
}

}  // namespace

std::shared_ptr<CPosterLoader> CPosterLoader::GetShared() {
  static std::weak_ptr<CPosterLoader> instance;
  std::shared_ptr<CPosterLoader> loader = instance.lock();
  if (!loader) instance = loader = std::make_shared<CPosterLoader>();
  return loader;
}

CPosterLoader::CPosterLoader() {
  CEventHub::GetInstance().Subscribe(AppEvent::kCacheCleared,
                                     ToWeakCallback([this] { OnCacheCleared(); }));
}

void CPosterLoader::Fetch(const std::string& url, const WString& path, Waiter waiter) {
  const auto [download, is_new] = downloads_.try_emplace(path, Download{.url = url});
  download->second.waiters.push_back(std::move(waiter));
  if (!is_new) return;
  queue_.push_back(path);
  StartQueued();
}

void CPosterLoader::StartQueued() {
  while (running_ < kMaxRunning && !queue_.empty()) {
    const auto download = downloads_.find(queue_.front());
    queue_.pop_front();
    if (std::ranges::all_of(download->second.waiters, &Waiter::Expired)) {
      downloads_.erase(download);
    } else if (fs::exists(nbase::WideToUtf8(download->first))) {
      CheckCachedImage(download->first);
    } else {
      DownloadImage(download->second.url, download->first);
    }
  }
}

void CPosterLoader::CheckCachedImage(const WString& path) {
  ++running_;
  // Beside the freshly downloaded pictures, not behind the downloads.
  api::RunOn(kThreadBannerImage, std::bind_front(CheckCached, path),
             nbase::Bind(&CPosterLoader::OnCachedImageChecked, this, path));
}

void CPosterLoader::OnCachedImageChecked(const WString& path, bool ok) {
  if (ok) return Finish(path, true);
  --running_;
  DownloadImage(downloads_.at(path).url, path);
}

void CPosterLoader::DownloadImage(const std::string& url, const WString& path) {
  // The user may have removed the folder. Without it the download fails, like any other.
  if (!os::CreatePrivateFolders(fs::path(nbase::WideToUtf8(path)).parent_path())) {
    LOG(ERROR) << "CPosterLoader::DownloadImage create app data dir failed.";
  }
  ++running_;
  const TaskToken token = CDataCenter::GetInstance().DownloadPosterImage(
      url, path + WString(GetEdition().temp_suffix),
      std::bind_front(&CPosterLoader::OnImageDownloaded, this, path));
  AddTaskToken(token);
  LOG(INFO) << "CPosterLoader::DownloadImage download poster image token=" << token;
}

void CPosterLoader::OnImageDownloaded(const WString& path, bool ok, std::int64_t bytes,
                                      const WString& temporary) {
  LOG(INFO) << "CPosterLoader::OnImageDownloaded download poster image "
            << (ok ? "succeed " : "failed ") << bytes;
  // Not on a poster thread, where the picture would wait behind other downloads.
  api::RunOn(kThreadBannerImage, std::bind_front(MoveIntoCache, ok, temporary, path),
             nbase::Bind(&CPosterLoader::Finish, this, path));
}

void CPosterLoader::Finish(const WString& path, bool ok) {
  const auto finished = downloads_.extract(path);
  --running_;
  if (ok) known_good_.insert(path);
  StartQueued();
  // A waiter may destroy the last request, and with it this loader: from here on only what was
  // taken out is used.
  for (const Waiter& waiter : finished.mapped().waiters) waiter(ok);
}

void CPosterLoader::OnCacheCleared() {
  known_good_.clear();
  // Each request leaves the list as it asks again; a shown picture calls back only later.
  const std::set<CPosterRequest*> showing = std::exchange(showing_, {});
  for (CPosterRequest* request : showing) request->LoadAgainIfGone();
}
