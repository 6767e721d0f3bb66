#include "QvClient/playback/play_model.h"

bool CPlayModel::IsPaused() const {
  return state_ >= PlayState::kPaused && state_ <= PlayState::kPausedForLoginWhilePlaying;
}

int CPlayModel::GetDisplayLength() const {
  const bool use_episode = episode.try4k_playing || length_ms < 1;
  return use_episode && episode.episode_length_ms > 0 ? episode.episode_length_ms : length_ms;
}
