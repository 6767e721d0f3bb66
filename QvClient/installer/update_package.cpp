/*
 * Checks an offered version and address, fetches the package on the large-file thread and starts
 * it after one more check. A download grows in a partial file, and it gets its final name only
 * once its hash matches the server's. That hash is kept beside the package, and both reuse and
 * start compare the file with it again. Each result reaches the caller as a task on the UI thread.
 */
#include "QvClient/installer/update_package.h"

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/http/worker.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "platform/os/launcher.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/net/http_client.h"
#include "utility/version.h"

namespace installer {
namespace {

namespace net = utility::net;
using nbase::WideToUtf8;
using utility::fs::FileSystem;

// The version becomes a folder's name.
bool IsVersionText(std::string_view text) {
  // 7.10.2 passes, while an empty text, .7, 7. and 7..2 do not. With only digits and single inner
  // dots, the name holds no separator and cannot lead out of the update cache. A lone 7 passes
  // too, as the number of parts is not looked at here.
  return !text.empty() && text.find_first_not_of("0123456789.") == text.npos &&
         !text.starts_with('.') && !text.ends_with('.') && text.find("..") == text.npos;
}

// A package comes only over TLS, whose certificate and host name the connection checks, after
// every redirect too, whichever check found it. Plain HTTP is refused on this machine as well: any
// local program may listen on a port there.
bool IsAllowedPackageUrl(const std::string& url) {
  // An address that cannot be parsed is refused just like plain HTTP. The host, port and target
  // are there only because ParseUrl fills them in.
  bool is_https = false;
  std::string host, port, target;
  return net::CHttpClient::ParseUrl(url, is_https, host, port, target) && is_https;
}

// Holds the hash with which a package was accepted.
std::string HashPath(const WString& package) {
  // The hash of update.exe lies beside it in update.exe.etag.
  return WideToUtf8(package) + ".etag";
}

// Whether a finished package is still what was accepted. One that is not is deleted.
bool Reverify(const WString& package) {
  const std::string hash = utility::encrypt::etag::GetETag(package);
  // An empty hash means that the package could not be hashed. It fails by itself, so that it
  // cannot match an empty hash file.
  if (!hash.empty() && hash == os::ReadWholeFile(HashPath(package))) return true;
  LOG(ERROR) << "installer::Reverify check etag failed.";
  os::DeleteUnlockedFile(WideToUtf8(package));
  os::DeleteUnlockedFile(HashPath(package));
  return false;
}

// The result is a prefix for file names. If the version's own folder cannot be created, the
// packages go directly into the cache folder.
WString MakeVersionFolder(const std::string& version) {
  const WString cache = FileSystem::get_update_cache_dir();
  const WString folder = cache + nbase::Utf8ToWide(version) + u"/";
  if (os::CreatePrivateFolders(WideToUtf8(folder))) return folder;
  LOG(ERROR) << "installer::MakeVersionFolder create update dir failed:" << version;
  return cache;
}

// One attempt to get a package. Lives on the large-file thread, as the download's callback.
class PackageFetch {
 public:
  PackageFetch(const std::string& version, UpdateKind kind, PackageCompletion done)
      : version_(version), kind_(kind), done_(std::move(done)) {
    // For version 7.1.0 a manual fetch uses update.manual.exe and update.manual.tmp.exe in the
    // folder 7.1.0, and an automatic one update.exe and update.tmp.exe. Neither kind resumes the
    // other's partial file.
    const WString stem =
        MakeVersionFolder(version) + (kind == UpdateKind::kManual ? u"update.manual" : u"update");
    finished_ = stem + u".exe";
    partial_ = stem + u".tmp.exe";
  }

  void Start(const std::string& url) const {
    // When Reverify fails it has deleted the finished package, and control falls through to a
    // download.
    if (FileSystem::path_file_exists(finished_) && Reverify(finished_)) {
      LOG(INFO) << "PackageFetch::Start UPDATE_PACKAGE_NAME exists, pop update" << version_
                << " directly.";
      return Report(true);
    }
    // The size of the partial file is where the download goes on: with 4096 bytes on disk, it is
    // asked to continue at offset 4096.
    const std::int64_t offset = FileSystem::get_file_size(partial_);
    LOG_IF(INFO, offset > 0)
        << "PackageFetch::Start UPDATE_PACKAGE_TEMP_NAME exists, continue download.";
    CDataCenter::GetInstance().DownloadUpdatePackage(url, partial_, offset, *this);
  }

  net::DownloadCallbackState operator()(const std::string& url, const std::string&, const WString&,
                                        net::DownloadState state, std::int64_t, std::int64_t,
                                        std::int64_t, const std::string& etag, std::uint32_t error,
                                        int) const {
    // After a redirect to plain HTTP, package and hash could both be a stranger's.
    const bool secure = IsAllowedPackageUrl(url);
    LOG_IF(ERROR, !secure) << "PackageFetch refused a redirect to an insecure address.";
    if (state == net::DOWNLOAD_STATE_DOWNLOADING) {
      // Once the owner is gone the download stops without deleting, and what has arrived serves as
      // the offset of a later Start.
      if (secure)
        return done_.Expired() ? net::DOWNLOAD_CALLBACK_STOP : net::DOWNLOAD_CALLBACK_CONTINUE;
      Report(false);
      return net::DOWNLOAD_CALLBACK_STOP_AND_DELETE;
    }
    // A range that was refused would be asked for again from the same partial file. Deleting it
    // lets the next attempt begin afresh.
    if (!secure || error == net::DOWNLOAD_ERROR_RANGE_NOT_SATISFIABLE) {
      os::DeleteUnlockedFile(WideToUtf8(partial_));
    }
    // The order of the conditions matters: Accept hashes and moves the partial file, so it must
    // run only for a finished download from an allowed address.
    Report(secure && state == net::DOWNLOAD_STATE_FINISHED && Accept(etag));
    return net::DOWNLOAD_CALLBACK_CONTINUE;
  }

 private:
  bool Accept(const std::string& etag) const {
    const std::string hash = utility::encrypt::etag::GetETag(partial_);
    if (!utility::encrypt::etag::Matches(hash, etag)) {
      LOG(ERROR) << "PackageFetch::Accept " << (hash.empty() ? "caculate" : "check")
                 << " etag failed.";
      // Resumed, a wrong file would fail the same way at every later attempt.
      if (kind_ == UpdateKind::kManual) os::DeleteUnlockedFile(WideToUtf8(partial_));
      return false;
    }
    // The hash goes first, because Start looks only for the package's final name: once that
    // exists, its hash must be there too. If the hash cannot be written, the package is not moved.
    // The computed hash is stored and not the server's text, since Reverify compares it for
    // equality with a computed one.
    return os::ReplaceFile(HashPath(finished_), hash) &&
           os::MoveFile(WideToUtf8(partial_), WideToUtf8(finished_));
  }

  void Report(bool success) const {
    std::optional<UpdatePackage> package;
    // The size is read from the finished file, so success may be reported only after the move.
    if (success) package = {finished_, FileSystem::get_file_size(finished_)};
    nbase::ThreadManager::PostTask(kThreadUi, std::bind_front(done_, package));
  }

  std::string version_;
  UpdateKind kind_;
  PackageCompletion done_;
  WString finished_;
  WString partial_;
};

}  // namespace

bool IsForThisClient(const update::ManualUpdateInfo& offer) {
  return !offer.downloadUrl.empty() &&
         offer.clientType == CQvClientEnvManager::GetInstance().GetClientType();
}

bool IsNewerVersion(const update::ManualUpdateInfo& offer) {
  namespace client = utility::client;
  return client::BiggerThan3(client::ParseClientVersion(offer.clientVersion),
                             client::GetClientVersion());
}

bool IsFullVersionText(std::string_view text) {
  if (!IsVersionText(text)) return false;
  const auto dots = std::ranges::count(text, '.');
  return dots == 2 || dots == 3;
}

void FetchUpdatePackage(const update::ManualUpdateInfo& offer, UpdateKind kind,
                        PackageCompletion done) {
  if (!IsVersionText(offer.clientVersion) || !IsAllowedPackageUrl(offer.downloadUrl)) {
    LOG(ERROR) << "installer::FetchUpdatePackage refused version " << offer.clientVersion
               << " from " << offer.downloadUrl;
    // The refusal is posted and not called directly, so the callback runs after this function has
    // returned, as it does for the other outcomes.
    nbase::ThreadManager::PostTask(kThreadUi, std::bind_front(done, std::nullopt));
    return;
  }
  // The lambda copies the offer, as the caller's reference may be gone when the worker gets to it.
  api::RunOn(kThreadLargeFile,
             [=] { PackageFetch(offer.clientVersion, kind, done).Start(offer.downloadUrl); });
}

bool StartUpdatePackage(const WString& path) {
  namespace fs = std::filesystem;
  // The file may have changed on disk since it was accepted. After a failure here the package is
  // deleted and has to be fetched again.
  if (!Reverify(path)) return false;
  std::error_code error;
  // Adds the owner's right to execute and leaves the other permissions alone. With the error code,
  // a failure becomes a false result and not an exception.
  fs::permissions(WideToUtf8(path), fs::perms::owner_exec, fs::perm_options::add, error);
  return !error && os::Launch({WideToUtf8(path), {}});
}

}  // namespace installer
