/*
 * Picks the quality code on screen, as a reference into the caller's snapshot.
 */
#include "QvClient/ui/player/ctrl_popups.h"

#include "QvClient/playback/play_episode_info.h"

const std::string& GetShownQuality(const PlayEpisodeSnapshot& play) {
  return play.episode.try4k_playing ? play.episode.try4k_quality : play.episode.quality;
}
