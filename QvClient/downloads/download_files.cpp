#include "QvClient/downloads/download_files.h"

#include <glog/logging.h>

#include <filesystem>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/model/account_model.h"
#include "platform/os/file.h"
#include "platform/os/folders.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPartialSuffix[] = ".jzdownload";

}  // namespace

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
  if (folder.empty() || !fs::is_directory(folder, error)) return {};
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
