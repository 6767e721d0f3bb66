#pragma once

#include <functional>
#include <string>

#include "QvClient/data/thread_ids.h"
#include "QvClient/playback/play_episode_info.h"
#include "QvClient/playback/play_usage.h"

// One subtitle file on its way into the cache. It carries copies of all it needs.
struct SubtitleDownload {
  ThreadId thread;
  channel::SubTitleStruct entry;
  // For the usage events.
  channel::DramaDetailStruct detail;
  PlayEpisodeInfo episode;
  decltype(PlayUsageHooks::error) report;
  // Runs on the UI thread, with whether the file is in the cache.
  std::function<void(bool)> done;
};

// Fetches the file unless it is cached, and sorts its cues. A failed download is tried once more,
// a second later and from the fallback host.
void StartSubtitleDownload(SubtitleDownload download);

// In UTF-8.
std::string GetSubtitleCachePath(const channel::SubTitleStruct& entry);
