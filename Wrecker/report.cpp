#include "Wrecker/report.h"

#include <glog/logging.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "Wrecker/archive.h"
#include "platform/base/clock.h"
#include "platform/os/file.h"
#include "utility/client.h"
#include "utility/file_system.h"
#include "utility/net/http_client.h"
#include "utility/net/url.h"
#include "utility/string.h"
#include "utility/upload/cloud_upload.h"
#include "utility/version.h"

namespace wrecker {
namespace {

using utility::fs::FileSystem;
using utility::string::s2ws;
using utility::string::ws2s;

constexpr int kSendTimeoutMs = 3;
constexpr int kReceiveTimeoutMs = 3000;
constexpr int kHttpVersion = 11;

struct Client {
  std::string id;
  utility::client::ClientVersion version;
};

Client IdentifyClient(const Edition& edition) {
  using namespace utility::client;
  Client client{ReadClientID(),
                GetFileVersion(FileSystem::GetCurrentProcessDirectory() + s2ws(edition.program))};
  const bool generated = client.id.empty();
  bool write_failed = false;
  if (generated) {
    client.id = GenerateClientID();
    write_failed = !WriteClientID(client.id);
    Write32ClientID(client.id);
  }
  LOG(INFO) << "Run  " << edition.program << ' ' << client.version.ToString()
            << " start. Client ID=" << client.id << (generated ? " generated," : ",")
            << (write_failed ? " write failed." : ".");
  return client;
}

std::string ArchiveName(const std::string& client_id) {
  const std::time_t now = std::chrono::system_clock::to_time_t(nbase::Clock::WallTime());
  std::tm local{};
  localtime_r(&now, &local);
  std::string name = client_id;
  for (const int number : {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec, getpid()}) {
    name += '.' + std::to_string(number);
  }
  return name + ".7z";
}

std::string ReadVideoCacheDir(const std::string& settings_text) {
  boost::json::error_code error;
  const boost::json::value settings = boost::json::parse(settings_text, error);
  const auto* folder = settings.find_pointer("/app/video_cache_dir", error);
  return folder && folder->is_string() ? std::string(folder->get_string()) : std::string();
}

// Empty when the settings name no video cache.
WString AccelerationLogFolder(const Edition& edition) {
  const WString path = FileSystem::get_appdata_dir() + s2ws(edition.program) + u".json";
  LOG(INFO) << "Run load setting file " << ws2s(path) << '.';
  if (!FileSystem::path_file_exists(path)) {
    LOG(ERROR) << "Run  setting file not exist.";
    return {};
  }
  std::string text;
  if (!FileSystem::load_local_string_file(path, text)) return {};
  const WString cache = s2ws(ReadVideoCacheDir(text));
  if (cache.empty()) return {};
  return cache + (cache.ends_with(u'/') ? u"titan/" : u"/titan/");
}

std::vector<WString> FoldersToSend(const Edition& edition) {
  std::vector folders{FileSystem::get_dump_dir(), FileSystem::get_log_dir(),
                      AccelerationLogFolder(edition)};
  std::erase_if(folders,
                [](const WString& folder) { return !FileSystem::path_file_exists(folder); });
  return folders;
}

std::optional<UploadToken> RequestToken(const utility::ServiceConfig& service,
                                        const Edition& edition, Occasion occasion,
                                        const Client& client, const std::string& archive_name) {
  std::string url = service.api_base + "/qiniu/temporary/token?";
  utility::url::UrlAppendParams(
      url, {{"originalFilename", client.version.ToString() + '/' + archive_name},
            {"type", occasion == Occasion::kCrash ? edition.crash_type : edition.feedback_type}});
  const utility::net::HeaderMap headers{
      {"aliId", client.id},
      {"ct", edition.client_type + ('_' + utility::client::ReadChannelID())},
      {"cv", client.version.ToShortString()},
      {"token", ""}};
  const auto response = utility::net::CHttpClient().Get(url, headers, 0, kSendTimeoutMs,
                                                        kReceiveTimeoutMs, kHttpVersion);
  return ParseUploadToken(response.body, "Run");
}

bool Upload(const utility::ServiceConfig& service, const UploadToken& grant,
            const WString& archive_path) {
  LOG(INFO) << "Run  upload 7z file begin.";
  const UploadResult result =
      Qiniu_Io_PutFile(grant.token, grant.fileKey, ws2s(archive_path), service);
  LOG(INFO) << "Run  upload 7z file end:" << result.code;
  LOG(ERROR) << "Run  Qiniu_Io_PutFile " << (result.stored() ? "succeed:" : "failed:")
             << grant.fileKey;
  return result.stored();
}

// glog ends a file's name with the id of the process that writes it.
bool IsOwnLog(const std::filesystem::path& path) {
  return path.filename().string().starts_with("Wrecker-") &&
         path.extension() == '.' + std::to_string(getpid());
}

// A running client's logs are locked, and so stay.
void DeleteDelivered(const std::vector<WString>& files) {
  for (const WString& file : files) {
    if (const std::string path = ws2s(file); !IsOwnLog(path)) os::DeleteUnlockedFile(path);
  }
}

}  // namespace

void Run(const Edition& edition, Occasion occasion) {
  const Client client = IdentifyClient(edition);
  const std::string archive_name = ArchiveName(client.id);
  const std::vector<WString> folders = FoldersToSend(edition);

  const auto service = utility::GetProductionServiceConfig();
  const auto grant = RequestToken(service, edition, occasion, client, archive_name);
  if (!grant) return;

  LOG(INFO) << "Run  begin init qiniu sdk.";
  QiniuUpload_GlobalSetup();

  LOG(INFO) << "Run  begin making 7z local files.";
  const WString archive_path = FileSystem::get_appdata_dir() + s2ws(archive_name);
  std::vector<WString> archived;
  if (!utility::archive::MakeArchive(archive_path, {}, folders, archived)) {
    LOG(ERROR) << "Run  make 7z failed.";
  } else if (Upload(service, *grant, archive_path)) {
    DeleteDelivered(archived);
  }
  os::DeleteUnlockedFile(ws2s(archive_path));
  QiniuUpload_GlobalCleanup();
}

}  // namespace wrecker
