#pragma once

#include <cstdint>
#include <string>

#include "QvClient/playback/play_source.h"

// Hands a drama from the catalogue to the player. UI thread only.

// The content type of a drama in the usage events.
inline constexpr char kLongVideoContent[] = "长视频";

// Where the user left a drama. The episode is empty when it was never watched.
struct PlayProgress {
  std::string episode_id;
  int position_ms = 0;
};

// From the watch history in memory.
PlayProgress GetSeasonPlayProgress(std::int64_t season_id);

// These answer false when there is no player. `request_id` is a fresh GUID.

// Plays the default episode.
bool StartDrama(std::int64_t season_id, const std::string& request_id, const PlaySource& source);
bool StartEpisode(std::int64_t season_id, const std::string& request_id,
                  const PlayProgress& progress, const PlaySource& source);
// Goes on where the user left the drama, or else starts it.
bool ResumeDrama(std::int64_t season_id, const std::string& request_id, const PlaySource& source);
