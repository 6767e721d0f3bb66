/*
 * Derives a paused check from the order of PlayState's values, and a display length that prefers
 * the episode's during a trial.
 */
#include "QvClient/playback/play_model.h"

bool CPlayModel::IsPaused() const {
  return state_ >= PlayState::kPaused && state_ <= PlayState::kPausedForLoginWhilePlaying;
}

int CPlayModel::GetDisplayLength() const {
  const bool use_episode = episode_.try4k_playing || length_ms_ < 1;
  return use_episode && episode_.episode_length_ms > 0 ? episode_.episode_length_ms : length_ms_;
}
