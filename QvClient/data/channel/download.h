#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace channel {

// The values are stored.
enum class DownloadTaskState : int {
  kNone = 0,
  kInit = 1,         // Picked; no address yet.
  kWaiting = 2,      // Address and file name known, or stopped without the user asking.
  kStarted = 3,      // Handed to the download thread.
  kPaused = 4,       // Stopped by the user.
  kDownloading = 5,  // Has reported progress.
  kFinished = 6,
  kReset = 7,  // Its files were unusable; the address is to be fetched again.
};

// One episode in one quality, queued or on disk.
struct DownloadTask {
  std::string uid;
  std::string seasonId;
  std::string seasonTag;
  std::string episodeId;
  std::string title;
  std::string cover;
  std::string quality;
  std::string qualityDesc;  // Not stored; `extraData` carries it across runs.
  std::string downloadUrl;
  std::string srcUrl;
  std::string localPath;
  std::string etag;
  std::string extraData;  // A serialised DownloadExtraStruct.
  DownloadTaskState state = DownloadTaskState::kNone;
  int sort = 0;  // The episode's number.
  std::int64_t fileSize = 0;
  std::int64_t downloadedSize = 0;
  std::uint64_t timestamp = 0;  // When it was added, in local time, as yyyymmddhhmmss.

  // An invalid record stands for "no task".
  bool IsValid() const;

  // Same episode and quality, whoever owns it.
  bool IsSameTask(const DownloadTask& other) const;
  // Only what IsSameTask compares: the season, the episode and the quality.
  DownloadTask Key() const;

  // Forgets the transfer so that it starts afresh, but keeps the local path.
  void Reset();

  bool operator==(const DownloadTask&) const = default;
};

struct DownloadExtraStruct {
  std::string quality_desc;
};

// One season of the downloaded list.
struct DownloadTaskGroup {
  std::string seasonId;
  std::string seasonTag;
  std::string title;
  std::string cover;
  std::string quality;
  std::vector<DownloadTask> tasks;
};

std::string serialize_download_extra(const DownloadExtraStruct& extra);
DownloadExtraStruct parse_download_extra(std::string_view text);

// Episodes in ascending order.
bool compare_download_task(const DownloadTask& a, const DownloadTask& b);

// The season whose first task was added last comes first; empty groups come last.
bool compare_download_task_group(const DownloadTaskGroup& a, const DownloadTaskGroup& b);

}  // namespace channel
