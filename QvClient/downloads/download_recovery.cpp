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

// The row that a file gives. Its mark says which episode it holds, not that it holds all of it:
// the file may have been cut short or spoilt since. So it waits for an address, and the transfer
// then resumes it, or finds it complete, and checks its size and content as for any other.
DownloadTask RowOf(DownloadTask task, const std::string& file) {
  const bool partial = file.ends_with(kPartialSuffix);
  task.localPath =
      partial ? file.substr(0, file.size() - std::string_view(kPartialSuffix).size()) : file;
  task.downloadedSize = 0;
  task.fileSize = 0;
  task.state = DownloadTaskState::kWaiting;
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
    // Without a mark of its own the file is not provably this edition's: the other edition names
    // its files alike and may share the folder, episodes from before the marks carry none, and
    // the folder may be the user's own. It stays.
    LOG(INFO) << "RestoreDownloadRows leaves " << file << ", which no row or mark of its own names";
  }
}
