#pragma once

#include <string>

#include "QvClient/playback/play_usage.h"

struct PlayEpisodeInfo;
namespace channel {
struct DramaDetailStruct;
}

// The usage events of playback. Lengths and positions are milliseconds. Any thread.
namespace analytics {

void ReportVideoPlayProcess(PlayStage stage, const channel::DramaDetailStruct& detail,
                            const PlayEpisodeInfo& episode, bool is_retry);

// Sums up a play that the user leaves.
void ReportVideoPlay(const channel::DramaDetailStruct& detail, const PlayEpisodeInfo& episode,
                     int length, int position, float speed);

// Sums up a play that reached its end.
void ReportVideoPlayComplete(const channel::DramaDetailStruct& detail,
                             const PlayEpisodeInfo& episode, int length, float speed);

void ReportPlayError(ErrorStage stage, const channel::DramaDetailStruct& detail,
                     const PlayEpisodeInfo& episode, const std::string& code,
                     const std::string& error_detail);

// What a play's session reports through: these events, and its state, which the hub passes on.
PlayUsageHooks MakePlayUsageHooks();

}  // namespace analytics
