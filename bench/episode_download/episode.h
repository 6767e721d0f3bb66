#pragma once

// What the download benches queue, and where the episodes go.

#include <cstdlib>
#include <string>

#include "QvClient/data/channel/download.h"
#include "QvClient/model/settings_model.h"
#include "platform/base/text.h"
#include "tools/local_service/demo.h"

namespace bench {

// One episode of the long drama in HD, new to the queue, as the picker adds it for `uid`.
inline channel::DownloadTask QueuedEpisode(const std::string& uid, int episode) {
  namespace demo = local_service::demo;
  return {.uid = uid,
          .seasonId = std::to_string(demo::kLongDrama),
          .episodeId = std::to_string(demo::EpisodeId(demo::kLongDrama, episode)),
          .title = "bench",
          .quality = "HD",
          .state = channel::DownloadTaskState::kInit,
          .sort = episode};
}

// Makes QV_DOWNLOAD_FOLDER, when it is set, the download folder of the settings.
inline void UseDownloadFolderFromEnvironment() {
  if (const char* folder = std::getenv("QV_DOWNLOAD_FOLDER")) {
    CSettingsModel::GetInstance().Change([&](env::ClientSettingsStruct& settings) {
      settings.app.video_cache_dir = nbase::Utf8ToWide(folder);
    });
  }
}

}  // namespace bench
