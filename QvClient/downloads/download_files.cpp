#include "QvClient/downloads/download_files.h"

#include <glog/logging.h>
#include <sys/xattr.h>

#include <algorithm>
#include <boost/json.hpp>
#include <filesystem>
#include <string_view>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/json/json_util.h"
#include "QvClient/model/account_model.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace fs = std::filesystem;

WString ChooseDownloadFolder() {
  using utility::fs::FileSystem;
  auto& environment = CQvClientEnvManager::GetInstance();
  const WString stored = environment.GetSettings().app.video_cache_dir;
  // A folder that the user chose stays chosen while it is gone: a disk may come back, and nothing
  // should land elsewhere meanwhile.
  if (!stored.empty()) return stored;

  const WString folder = FileSystem::get_video_dir();
  if (!os::CreatePrivateFolders(utility::string::ws2s(folder))) {
    LOG(ERROR) << "ChooseDownloadFolder create app data dir failed.";
    return stored;
  }
  environment.ChangeSettings([&](auto& settings) { settings.app.video_cache_dir = folder; });
  return folder;
}

std::string DownloadFolder() {
  std::string folder = nbase::WideToUtf8(ChooseDownloadFolder());
  std::error_code error;
  // A relative folder would depend on where the program was started.
  if (!folder.starts_with('/') || !fs::is_directory(folder, error)) return {};
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

std::optional<std::uintmax_t> FreeDiskBytes(const std::string& folder) {
  const auto free = os::FreeDiskBytes(folder);
  if (!free) {
    const int error = errno;
    LOG(ERROR) << "FreeDiskBytes space failed: " << folder << " error=" << error;
  }
  return free;
}

std::string SignedInUserId() {
  const Account account = CAccountModel::GetInstance().Get();
  return account.IsSignedIn() ? std::to_string(account.user.id) : std::string();
}

bool IsDownloadAddress(std::string_view address) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  std::string scheme;
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos) return false;
  for (const char c : address.substr(0, colon)) scheme += lower(c);
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = address.substr(colon + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view host = authority.substr(authority.rfind('@') + 1);
  return !host.empty() && host.front() != ':' &&
         std::ranges::none_of(address, [](char c) { return c <= ' ' || c == 0x7f; });
}

std::string DownloadFileName(const channel::DownloadTask& task, const std::string& address) {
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

std::string PartialPath(const channel::DownloadTask& task) {
  return task.localPath + kPartialSuffix;
}

std::int64_t FileSizeOf(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

namespace {

constexpr char kIdentityAttribute[] = "user.download.episode";
constexpr std::size_t kDigestLength = 32;
// What one attribute may hold on the common file systems, with room for the entity tag's.
constexpr std::size_t kMaxIdentity = 3000;

// An id of the service's, as every parser and the store's reads take it, and given.
bool IsGivenId(const std::string& text) {
  return !text.empty() && json_util::IsIdText(text);
}

}  // namespace

bool IsEpisodeFileName(const std::string& name) {
  std::string_view rest = name;
  if (rest.ends_with(kPartialSuffix)) rest.remove_suffix(std::string_view(kPartialSuffix).size());
  if (rest.size() < kDigestLength) return false;
  const bool digest = std::ranges::all_of(rest.substr(0, kDigestLength), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  });
  const std::string_view extension = rest.substr(kDigestLength);
  return digest && (extension.empty() || (extension.starts_with('.') &&
                                          extension.find('.', 1) == std::string_view::npos));
}

void WriteEpisodeIdentity(const std::string& path, const channel::DownloadTask& task) {
  const std::string identity = boost::json::serialize(boost::json::object{
      {"product", os::ProductWord()},
      {"uid", task.uid},
      {"seasonId", task.seasonId},
      {"seasonTag", task.seasonTag},
      {"episodeId", task.episodeId},
      {"title", task.title},
      {"cover", task.cover},
      {"quality", task.quality},
      {"sort", task.sort},
      {"extraData", task.extraData},
  });
  if (identity.size() > kMaxIdentity ||
      setxattr(path.c_str(), kIdentityAttribute, identity.data(), identity.size(), 0) != 0) {
    const int error = errno;
    LOG(WARNING) << "WriteEpisodeIdentity cannot mark " << path << " error=" << error;
  }
}

std::optional<channel::DownloadTask> ReadEpisodeIdentity(const std::string& path) {
  std::string identity(kMaxIdentity, '\0');
  const ssize_t size = getxattr(path.c_str(), kIdentityAttribute, identity.data(), identity.size());
  if (size <= 0) return std::nullopt;
  identity.resize(size);
  try {
    const boost::json::value parsed = boost::json::parse(identity);
    const boost::json::object& object = parsed.as_object();
    const auto text = [&](const char* key) { return std::string(object.at(key).as_string()); };
    if (text("product") != os::ProductWord()) return std::nullopt;
    channel::DownloadTask task{.uid = text("uid"),
                               .seasonId = text("seasonId"),
                               .seasonTag = text("seasonTag"),
                               .episodeId = text("episodeId"),
                               .title = text("title"),
                               .cover = text("cover"),
                               .quality = text("quality"),
                               .extraData = text("extraData"),
                               .sort = static_cast<int>(object.at("sort").as_int64())};
    if (!IsGivenId(task.uid) || !IsGivenId(task.seasonId) || !IsGivenId(task.episodeId) ||
        task.quality.empty()) {
      return std::nullopt;
    }
    return task;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool HasEpisodeIdentity(const std::string& path) {
  return getxattr(path.c_str(), kIdentityAttribute, nullptr, 0) > 0;
}
