#pragma once

#include <functional>
#include <string>

#include "QvClient/playback/play_state.h"

struct PlayEpisodeInfo;
namespace channel {
struct DramaDetailStruct;
}

namespace analytics {

// The steps of a play that the usage events count.
enum class PlayStage { kClick = 0, kMediaPlaying = 1, kPlaying = 2, kTrial4K = 4 };
enum class ErrorStage { kStarting = 2, kPlaying = 3 };

}  // namespace analytics

// What a play tells the client around it: the usage events and the state that the hub passes on.
// Its owner fills them in when it makes the play's session; an empty one is not called.
struct PlayUsageHooks {
  std::function<void(PlayState)> state_changed;
  // A position has come from the engine, in a stream of that length.
  std::function<void(int length_ms)> position_changed;
  std::function<void(float rate)> rate_changed;
  std::function<void(analytics::PlayStage, const channel::DramaDetailStruct&,
                     const PlayEpisodeInfo&, bool is_retry)>
      stage;
  // Sums up a play that the user leaves.
  std::function<void(const channel::DramaDetailStruct&, const PlayEpisodeInfo&, int length_ms,
                     int position_ms, float rate)>
      left;
  // A play that reached its end.
  std::function<void(const channel::DramaDetailStruct&, const PlayEpisodeInfo&, int length_ms,
                     float rate)>
      completed;
  std::function<void(analytics::ErrorStage, const channel::DramaDetailStruct&,
                     const PlayEpisodeInfo&, const std::string& code, const std::string& detail)>
      error;
  // The user moved the play to `second`.
  std::function<void(int second)> seeked;
  // A drama's page has come.
  std::function<void()> detail_loaded;
  // The service and the account's record differ on the membership.
  std::function<void()> refresh_account;
  // The service refused a request, perhaps one signed by a wrong clock.
  std::function<void()> sync_server_time;
  // The user stopped the play, and the client goes on.
  std::function<void()> stopped;
  // The play ended with the client, whose end may come now that the engine has stopped.
  std::function<void()> quit;
};
