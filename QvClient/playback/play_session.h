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
  // Tell the followers. A speed holds for the drama that is named with it.
  void SetRate(float rate, std::int64_t drama);
  void SetVolume(int volume);
  void SetPendingQuality(std::string code);
  // Tells the followers when it changes.
  void SetPageFailed(bool failed);
  void SetEngineStarted(bool started);

  // Writes several facts and tells the followers once, with those that it touched: at Tell or at
  // its end. Each write names its facts, so none goes untold.
  class Edit {
   public:
    explicit Edit(PlaySession& session) : session_(session) {}
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    ~Edit() { Tell(); }

    // The episode's record, for writes that touch `facts`.
    PlayEpisodeInfo& episode(PlayChange facts) {
      touched_ |= facts.facts();
      return session_.episode_;
    }
    // The drama's page, and the qualities that it offers.
    void SetPage(const channel::DramaDetailStruct& page);
    void SetQualities(std::vector<channel::QualityStruct> qualities);
    // A position that a seek or an opening asks for, with the facts that it touches.
    void SetPosition(int ms, PlayChange facts);
    // As the engine reports them, or reached at the end.
    void SetProgress(int position_ms, int length_ms);
    // A stream that is dropped has no length yet; told only when it had one.
    void ClearLength();
    void SetPendingQuality(std::string code);
    void SetSubtitles(bool visible, std::vector<channel::SubTitleStruct> subtitles,
                      std::vector<channel::SubTitleStruct> list, int track);
    // Facts that the session's own writes for this edit touched, or that a step tells again, as
    // the page's arrival tells the episode.
    void Add(PlayChange facts) { touched_ |= facts.facts(); }
    void Tell();

   private:
    PlaySession& session_;
    unsigned touched_ = 0;
  };
  // The episode's record, changed at once: tells the followers `facts` after `write`.
  template <typename Write>
  void EditEpisode(PlayChange facts, Write&& write) {
    Edit edit(*this);
    write(edit.episode(facts));
  }

  // Null when the drama's list lacks the current episode.
  const channel::EpisodeStruct* FindListedEpisode() const;
  // Empty after the last episode.
  std::string GetNextEpisodeId() const;
  // Null when the stream is not offered in that quality.
  const channel::QualityStruct* FindQuality(const std::string& code) const;
  // The best playable quality below the current one, for a stream that stalls; or null.
  const channel::QualityStruct* SuggestLowerQuality() const;

  // Keeps the play that is about to be left for ReportPreviousPlay, for `edit` to tell.
  void ArchiveCurrentEpisode(float rate, Edit& edit);
  // Sends the usage summary of the archived play, once.
  void ReportPreviousPlay();
  // Forgets the drama, for `edit` to tell. The chosen quality, the sources and the continuity
  // survive.
  void ClearEpisode(Edit& edit);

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
