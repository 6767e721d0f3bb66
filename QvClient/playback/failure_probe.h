#pragma once

#include "QvClient/playback/play_episode_info.h"
#include "QvClient/playback/play_usage.h"

// Finds out why a stream could not be played, for the usage events; it never changes the play.
struct PlayFailureProbe {
  // Blocks on DNS and HTTP: for the pingback thread.
  void OnEncounteredError() const;

  channel::DramaDetailStruct detail;
  PlayEpisodeInfo episode;
  bool is_replay = false;
  decltype(PlayUsageHooks::error) report;
};
