#include "QvClient/playback/play_session.h"

#include <algorithm>

void PlaySession::Publish(PlayState new_state) {
  state_ = new_state;
  clock.SetRunning(new_state == PlayState::kPlaying, nbase::Clock::now());
  Announce(PlayChange::kState);
  if (hooks_.state_changed) hooks_.state_changed(new_state);
}

void PlaySession::SetPosition(int ms) {
  position_ms = ms;
  clock.SetPosition(ms, nbase::Clock::now());
}

void PlaySession::SetPageFailed(bool failed) {
  if (std::exchange(page_failed_, failed) != failed) Announce(PlayChange::kDrama);
}

void PlaySession::SetEngineStarted(bool started) {
  if (std::exchange(engine_started_, started) != started) Announce(PlayChange::kEngine);
}

const channel::EpisodeStruct* PlaySession::FindListedEpisode() const {
  const auto found =
      std::ranges::find(detail.episodeList, episode.episode_id, &channel::EpisodeStruct::sid);
  return found == detail.episodeList.end() ? nullptr : &*found;
}

std::string PlaySession::GetNextEpisodeId() const {
  const channel::EpisodeStruct* current = FindListedEpisode();
  return current && current != &detail.episodeList.back() ? std::next(current)->sid : "";
}

const channel::QualityStruct* PlaySession::FindQuality(const std::string& code) const {
  const auto found = std::ranges::find(qualities, code, &channel::QualityStruct::qualityCode);
  return found == qualities.end() ? nullptr : &*found;
}

const channel::QualityStruct* PlaySession::SuggestLowerQuality() const {
  const std::string& current = episode.try4k_playing ? episode.try4k_quality : episode.quality;
  if (current.empty() || current == "SD") return nullptr;
  for (const char* code : {"HD", "SD"}) {
    const channel::QualityStruct* quality = FindQuality(code);
    if (code != current && quality && quality->canPlay) return quality;
  }
  return nullptr;
}

void PlaySession::ArchiveCurrentEpisode(float rate) {
  if (episode.subtitle_mode != SubtitleMode::kOff) episode.subtitle_mode = SubtitleMode::kAppended;
  // A request that is overtaken before it has played must not push out the last real play.
  if (!previous_ && !episode.episode_id.empty()) {
    previous_ = {detail, episode, length_ms, position_ms, rate};
  }
  episode.resumed = false;
}

void PlaySession::ReportPreviousPlay() {
  if (!previous_) return;
  if (hooks_.left) {
    hooks_.left(previous_->detail, previous_->episode, previous_->length_ms, previous_->position_ms,
                previous_->rate);
  }
  previous_.reset();
}

void PlaySession::ClearEpisode() {
  detail = {};
  page_failed_ = false;
  qualities.clear();
  SetPosition(0);
  episode.drama_id = 0;
  episode.episode_id.clear();
  episode.play_uuid.clear();
  episode.quality.clear();
  episode.fee_mode = "vip";
  episode.loaded_subtitles.clear();
  episode.engine_tracks.clear();
  episode.stream_subtitles.clear();
  subtitles.clear();
  subtitle_list.clear();
  subtitle_track = -1;
  episode.ResetTry4K();
  episode.episode_length_ms = 0;
  episode.preroll_length_ms = 0;
  episode.try4k_length_ms = 0;
  episode.play_url.clear();
  episode.origin_url.clear();
  episode.local_url.clear();
}

void PlaySession::ReportStage(analytics::PlayStage stage) const {
  if (hooks_.stage) hooks_.stage(stage, detail, episode, fault_replays != 0);
}

void PlaySession::ReportError(analytics::ErrorStage stage, const std::string& kind,
                              const std::string& text) const {
  if (hooks_.error) hooks_.error(stage, detail, episode, kind, text);
}
