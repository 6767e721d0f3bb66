// The transfers to and from hosts other than the API's.

#include <glog/logging.h>

#include <filesystem>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/http_transport.h"
#include "QvClient/data/http/worker.h"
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
            << " ms :" << api::MaskSecrets(url);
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

auto ReportTo(CDataCenter::FileCompletion done, const WString& path) {
  return [done = std::move(done), path](FileResult result) {
    if (done) done(result.ok, result.bytes, path);
  };
}

void DownloadDanmu(const std::string& folder, const std::string& episode, const WString& path,
                   CDataCenter::FileCompletion done) {
  const auto download = [=] {
    const std::string host = utility::GetServiceConfig().danmu_host;
    return DownloadAndReplace(host + folder + api::Value(episode).wire(), path);
  };
  api::RunOn(PosterThread(path), download, ReportTo(std::move(done), path));
}

void DownloadResumably(ThreadId thread, const std::string& url, const WString& path,
                       std::int64_t offset, const utility::net::DownloadCallback& progress) {
  api::RunOn(thread, [=] {
    CHttpTransport::GetInstance().DownloadWithProgress(url, path, offset, progress);
  });
}

// The key under which the file is stored, or an empty text.
std::string DoUploadQiniu(const UploadToken& permit, const std::string& path) {
  constexpr char kName[] = "CDataCenter::DoUploadQiniu";
  LOG(INFO) << kName << " upload file begin, key=" << permit.fileKey;
  const UploadResult result = Qiniu_Io_PutFile(permit.token, permit.fileKey, path);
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

void CDataCenter::DownloadPosterImage(Text url, const WString& path, FileCompletion done) {
  api::RunOn(PosterThread(path), std::bind_front(DownloadPosterImageOnPoster, url, path),
             ReportTo(std::move(done), path));
}

TaskToken CDataCenter::DownloadPosterImageWithToken(Text url, const WString& path,
                                                    TokenFileCompletion done) {
  const TaskToken token = BeginTask();
  // The pictures of a page that is gone must not hold up those of the next.
  const auto download = [=, this] {
    return IsTaskCanceled(token) ? FileResult() : DownloadPosterImageOnPoster(url, path);
  };
  api::RunOn(PosterThread(path), download, [=, this](FileResult result) {
    if (EndTask(token) && done) done(result.ok, result.bytes, path, token);
  });
  return token;
}

void CDataCenter::DownloadDanmuFile(Text episode, const WString& path, FileCompletion done) {
  DownloadDanmu("/v1/produce/danmu/EPISODE/", episode, path, std::move(done));
}

void CDataCenter::DownloadChoiceDanmuFile(Text episode, const WString& path, FileCompletion done) {
  DownloadDanmu("/v1/produce/danmu/choice/EPISODE/", episode, path, std::move(done));
}

void CDataCenter::RequestPlainBody(Text url, Completion done) {
  const auto get = [url] { return api::Perform({.url = url}); };
  api::RunOn(kThreadFile, get, [done](const utility::net::HttpResponse& response) {
    // Callers store what they get, and an error page is no picture.
    if (done) done(response.status == kStatusOk ? response.body : "");
  });
}

void CDataCenter::DownloadUpdatePackage(Text url, const WString& path, std::int64_t offset,
                                        utility::net::DownloadCallback progress) {
  DownloadResumably(kThreadLargeFile, url, path, offset, progress);
}

void CDataCenter::DownloadEpisodeFile(Text url, const WString& path, std::int64_t offset,
                                      utility::net::DownloadCallback progress) {
  DownloadResumably(kThreadVideoDownload, url, path, offset, progress);
}

void CDataCenter::UploadPicture(Text token, const WString& path,
                                std::function<void(const std::string& key)> done) {
  const fs::path file = nbase::WideToUtf8(path);
  const auto report = [done](const std::string& key) {
    if (done) done(key);
  };
  RequestUploadToken(token, "comment", file.filename(), [=](const std::string& body) {
    const auto permit = ParseUploadToken(body, "CDataCenter::UploadPicture");
    if (!permit) return report("");
    api::RunOn(kThreadDefault, std::bind_front(DoUploadQiniu, *permit, file.string()), report);
  });
}
