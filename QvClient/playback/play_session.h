#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QvClient/playback/play_model.h"
#include "QvClient/playback/play_usage.h"

// The play as its logic writes it: the model that the windows read, and what only the logic needs,
// the usage hooks and the play that was left. UI thread only.
class PlaySession : public CPlayModel {
 public:
  explicit PlaySession(PlayUsageHooks hooks = {}) : hooks_(std::move(hooks)) {}

  // Tells the model's subscribers which facts the logic has just changed.
  using CPlayModel::Announce;

  // The one way to change the state: tells the subscribers and the owner. The clock runs in
  // PlayState::kPlaying only.
  void Publish(PlayState new_state);
  // A position from the engine, or one that a seek or an opening asks for. Says nothing.
  void SetPosition(int ms);
  void SetRate(float rate) { clock.SetRate(rate, nbase::Clock::now()); }
  // Tells the followers when it changes.
  void SetPageFailed(bool failed);
  void SetEngineStarted(bool started);

  // Null when the drama's list lacks the current episode.
  const channel::EpisodeStruct* FindListedEpisode() const;
  // Empty after the last episode.
  std::string GetNextEpisodeId() const;
  // Null when the stream is not offered in that quality.
  const channel::QualityStruct* FindQuality(const std::string& code) const;
  // The best playable quality below the current one, for a stream that stalls; or null.
  const channel::QualityStruct* SuggestLowerQuality() const;

  // Keeps the play that is about to be left for ReportPreviousPlay.
  void ArchiveCurrentEpisode(float rate);
  // Sends the usage summary of the archived play, once.
  void ReportPreviousPlay();
  // Forgets the drama. The chosen quality, the sources and the continuity survive.
  void ClearEpisode();

  // For work that reports on another thread; the hooks may be called from any.
  const PlayUsageHooks& hooks() const { return hooks_; }
  void ReportStage(analytics::PlayStage stage) const;
  void ReportError(analytics::ErrorStage stage, const std::string& kind,
                   const std::string& text) const;

  int fault_replays = 0;  // Of this episode, after errors of the engine.

 private:
  struct LeftPlay {
    channel::DramaDetailStruct detail;
    PlayEpisodeInfo episode;
    int length_ms;
    int position_ms;
    float rate;
  };

  PlayUsageHooks hooks_;
  std::optional<LeftPlay> previous_;
};
