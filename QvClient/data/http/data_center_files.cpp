// The transfers to and from hosts other than the API's.

#include <glog/logging.h>

#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/http_transport.h"
#include "QvClient/data/http/worker.h"
#include "QvClient/data/json/reply.h"
#include "utility/service_config.h"
#include "utility/upload/cloud_upload.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStatusOk = 200;

struct FileResult {
  bool ok = false;
  std::int64_t bytes = 0;
};

// Spreads files over the poster threads. Transfers into one path share a thread, so they never
// write at the same time.
ThreadId PosterThread(const WString& path) {
  constexpr ThreadId kThreads[] = {kThreadPosterImage1, kThreadPosterImage2, kThreadPosterImage3};
  return kThreads[std::hash<WString>()(path) % std::size(kThreads)];
}

FileResult DownloadPosterImageOnPoster(const std::string& url, const WString& path) {
  const api::Stopwatch stopwatch;
  FileResult result;
  result.ok = CHttpTransport::GetInstance().Download(url, path, result.bytes);
  LOG(INFO) << "CDataCenter::DownloadPosterImageOnPoster download poster image "
            << (result.ok ? "succeed" : "failed") << " and takes " << stopwatch.ElapsedMs()
            << " ms :" << json_util::Quote(api::MaskSecrets(url));
  return result;
}

FileResult DownloadAndReplace(const std::string& url, const WString& path) {
  const WString temporary = path + WString(GetEdition().temp_suffix);
  FileResult result;
  std::error_code error;
  result.ok = CHttpTransport::GetInstance().Download(url, temporary, result.bytes);
  if (result.ok) fs::rename(nbase::WideToUtf8(temporary), nbase::WideToUtf8(path), error);
  result.ok = result.ok && !error;
  if (!result.ok) fs::remove(nbase::WideToUtf8(temporary), error);
  return result;
}

std::function<void()> ReportTo(CDataCenter::FileCompletion done, const WString& path,
                               FileResult result) {
  return [done = std::move(done), path, result] {
    if (done) done(result.ok, result.bytes, path);
  };
}

std::string DanmuUrl(const std::string& folder, const std::string& episode) {
  return utility::GetServiceConfig().danmu_host + folder + api::Value(episode).wire();
}

// A redirect to plain HTTP is not even asked: its reply would already cut a resumed file.
bool IsTlsAddress(const std::string& url) {
  bool is_https = false;
  std::string host, port, target;
  return utility::net::CHttpClient::ParseUrl(url, is_https, host, port, target) && is_https;
}

void DownloadResumably(ThreadId thread, const std::string& url, const WString& path,
                       std::int64_t offset, const utility::net::DownloadCallback& progress) {
  api::RunOn(thread, [=] {
    CHttpTransport::GetInstance().DownloadWithProgress(url, path, offset, progress, IsTlsAddress);
  });
}

// The key under which the file is stored, or an empty text.
std::string DoUploadQiniu(const UploadToken& permit, const std::string& path) {
  constexpr char kName[] = "CDataCenter::DoUploadQiniu";
  LOG(INFO) << kName << " upload file begin, key=" << permit.fileKey;
  const UploadResult result = Qiniu_Io_PutFile(permit.token, permit.fileKey, path,
                                               utility::GetServiceConfig(), UploadHost::kQueried);
  LOG(INFO) << kName << " upload file end:" << result.code << ", key=" << permit.fileKey;
  LOG(INFO) << kName << " Qiniu_Io_PutFile " << (result.stored() ? "succeed:" : "failed:")
            << permit.fileKey;
  return result.stored() ? permit.fileKey : "";
}

}  // namespace

void CDataCenter::UploadTrackingEvent(Text json) {
  api::RunOn(kThreadDefault, [json] {
    const std::string url = utility::GetServiceConfig().tracking_host + "/event/tracking/upload";
    CHttpTransport::GetInstance().Post(url, {{"Content-Type", "application/json"}}, json);
  });
}

TaskToken CDataCenter::DownloadPosterImage(Text url, const WString& path, FileCompletion done) {
  // The pictures of a page that is gone must not hold up those of the next.
  return RunTask(
      PosterThread(path),
      [=] { return ReportTo(done, path, DownloadPosterImageOnPoster(url, path)); },
      WhenUnwanted::kSkip);
}

TaskToken CDataCenter::DownloadDanmuFile(Text episode, const WString& path, FileCompletion done) {
  const std::string url = DanmuUrl("/v1/produce/danmu/EPISODE/", episode);
  return RunTask(
      PosterThread(path), [=] { return ReportTo(done, path, DownloadAndReplace(url, path)); },
      WhenUnwanted::kSkip);
}

TaskToken CDataCenter::DownloadChoiceDanmuFile(Text episode, const WString& path,
                                               FileCompletion done) {
  const std::string url = DanmuUrl("/v1/produce/danmu/choice/EPISODE/", episode);
  return RunTask(
      PosterThread(path), [=] { return ReportTo(done, path, DownloadAndReplace(url, path)); },
      WhenUnwanted::kSkip);
}

TaskToken CDataCenter::RequestPlainBody(Text url, Completion done) {
  const auto get = [url, done] {
    const utility::net::HttpResponse response = api::Perform({.url = url});
    // Callers store what they get, and an error page is no picture.
    return done.Receive(response.status == kStatusOk ? api::Answer{true, response.body}
                                                     : api::Answer());
  };
  return RunTask(kThreadFile, get, WhenUnwanted::kSkip);
}

void CDataCenter::DownloadUpdatePackage(Text url, const WString& path, std::int64_t offset,
                                        utility::net::DownloadCallback progress) {
  DownloadResumably(kThreadLargeFile, url, path, offset, progress);
}

void CDataCenter::DownloadEpisodeFile(Text url, const WString& path,
                                      utility::net::DownloadCallback progress,
                                      utility::net::BodyObserver observe) {
  api::RunOn(kThreadVideoDownload, [=] {
    std::error_code error;
    const auto size = fs::file_size(nbase::WideToUtf8(path), error);
    const std::int64_t offset = error ? 0 : static_cast<std::int64_t>(size);
    CHttpTransport::GetInstance().DownloadWithProgress(url, path, offset, progress, {}, observe);
  });
}

TaskToken CDataCenter::UploadPicture(Text token, const WString& path,
                                     std::function<void(const std::string& key)> done) {
  const fs::path file = nbase::WideToUtf8(path);
  const auto report = [done](const std::string& key) -> Delivery {
    return [done, key] {
      if (done) done(key);
    };
  };
  const api::Request permit_request = {
      api::kUploadToken,
      token,
      {{"originalFilename", file.filename().string()}, {"type", "comment"}}};
  // One task in two steps, so that its owner's token covers the upload too.
  const TaskToken task = BeginTask();
  Continue(task, api::kUploadToken.thread, [=, this]() -> Delivery {
    const auto permit =
        ParseUploadToken(Perform(permit_request).body, "CDataCenter::UploadPicture");
    if (!permit) return report("");
    Continue(task, kThreadDefault, [=] { return report(DoUploadQiniu(*permit, file.string())); });
    return nullptr;
  });
  return task;
}
