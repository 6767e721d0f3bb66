#include "QvClient/downloads/download_recovery.h"

#include <glog/logging.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QvClient/data/local/local_data.h"
#include "QvClient/data/local/schema.h"
#include "QvClient/downloads/download_files.h"
#include "platform/os/file.h"
#include "utility/net/download_client.h"

namespace {

namespace fs = std::filesystem;
using channel::DownloadTask;
using channel::DownloadTaskState;

// The episode files there, read before the rows: a transfer stores its row before its file.
std::vector<std::string> EpisodeFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    if (IsEpisodeFileName(it->path().filename().string()) &&
        it->symlink_status(error).type() == fs::file_type::regular) {
      files.push_back(it->path().string());
    }
  }
  return files;
}

// The row that a file gives: a whole episode is finished, a partial one waits for an address to
// resume from what it holds.
DownloadTask RowOf(DownloadTask task, const std::string& file) {
  const bool partial = file.ends_with(kPartialSuffix);
  task.localPath =
      partial ? file.substr(0, file.size() - std::string_view(kPartialSuffix).size()) : file;
  task.downloadedSize = FileSizeOf(file);
  task.fileSize = partial ? 0 : task.downloadedSize;
  task.state = partial ? DownloadTaskState::kWaiting : DownloadTaskState::kFinished;
  // A tag that the row could not be read back with is left out; the size then decides.
  std::string tag = utility::net::StoredEntityTag(nbase::Utf8ToWide(file));
  if (local_data::IsEntityTag(tag)) task.etag = std::move(tag);
  return task;
}

}  // namespace

void RestoreDownloadRows(const std::string& folder) {
  if (folder.empty()) return;
  const std::vector<std::string> files = EpisodeFiles(folder);
  if (files.empty()) return;
  CLocalData& store = CLocalData::GetInstance();
  CLocalData::DownloadTasks tasks;
  if (!store.LoadEveryDownloadTask(tasks)) return;
  std::set<std::string> named;
  for (const DownloadTask& task : tasks) {
    named.insert(task.localPath);
    named.insert(PartialPath(task));
  }

  for (const std::string& file : files) {
    if (named.contains(file)) continue;
    if (const auto identity = ReadEpisodeIdentity(file)) {
      const DownloadTask row = RowOf(*identity, file);
      if (store.InsertDownloadTask(row)) {
        named.insert(row.localPath);
        named.insert(PartialPath(row));
        LOG(WARNING) << "RestoreDownloadRows gave " << file << " its row back: episode "
                     << row.episodeId;
      } else {
        // The user has that episode again under another name; the file stays for them to see.
        LOG(WARNING) << "RestoreDownloadRows found another row for the episode of " << file;
      }
      continue;
    }
    if (HasEpisodeIdentity(file)) {
      // Another edition's, sharing the folder, or a mark that a damaged disk spoilt.
      LOG(WARNING) << "RestoreDownloadRows leaves " << file << ", whose mark is not its own";
      continue;
    }
    if (os::RemoveFile(file)) {
      LOG(WARNING) << "RestoreDownloadRows deleted " << file << ", which no row or mark names";
    } else {
      const int error = errno;
      LOG(ERROR) << "RestoreDownloadRows cannot delete " << file << " error=" << error;
    }
  }
}
