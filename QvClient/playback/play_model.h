#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/drama.h"
#include "QvClient/model/change_signal.h"
#include "QvClient/playback/play_clock.h"
#include "QvClient/playback/play_episode_info.h"

// Which facts of the play a change touched. Several may change at once.
class PlayChange {
 public:
  enum Fact : unsigned {
    kDrama = 1 << 0,      // The drama's page: its title, episodes, rights.
    kEpisode = 1 << 1,    // The episode's record: which one, online or local.
    kQuality = 1 << 2,    // The current, the pending and the offered qualities.
    kRate = 1 << 3,       // The speed.
    kVolume = 1 << 4,     //
    kProgress = 1 << 5,   // The position or the length, as the engine reported them.
    kSeek = 1 << 6,       // The position jumped: a seek, an opening, an end.
    kState = 1 << 7,      // The play's state.
    kTrial = 1 << 8,      // A trial began or ended.
    kSubtitles = 1 << 9,  // The mode, the track, whether they show, the list.
    kEngine = 1 << 10,    // The media engine has started.
  };

  constexpr PlayChange(unsigned facts = 0) : facts_(facts) {}  // NOLINT: facts combine with |.

  constexpr bool Has(unsigned facts) const { return (facts_ & facts) != 0; }
  constexpr unsigned facts() const { return facts_; }

 private:
  unsigned facts_;
};

// What the player is playing and how far it has come, as every window that shows the play reads
// it: the player window, its cover, control bar and pop-ups, the side panel, the danmaku, and the
// windows apart from the player. Only the play logic writes it, through PlaySession, and it says
// after each change which facts changed. UI thread only.
class CPlayModel {
 public:
  using Callback = CChangeSignal<PlayChange>::Callback;

  CPlayModel() = default;
  CPlayModel(const CPlayModel&) = delete;
  CPlayModel& operator=(const CPlayModel&) = delete;

  // Runs after every change, with the facts that it touched. Readers hold the model as const.
  void Subscribe(Callback callback) const { changed_.Subscribe(std::move(callback)); }

  // Told with PlayChange::kState.
  PlayState state() const { return state_; }
  bool IsPaused() const;
  float rate() const { return clock.rate(); }
  // The episode's length, although the stream of a 4K trial is shorter.
  int GetDisplayLength() const;
  PlayEpisodeSnapshot GetSnapshot() const { return {episode, detail.authorityInfo, qualities}; }
  // The drama's page did not come, or the service refused it: `detail` holds nothing of the
  // drama. Told with PlayChange::kDrama.
  bool page_failed() const { return page_failed_; }
  // Nothing plays before the engine has started on the player's picture.
  bool engine_started() const { return engine_started_; }

  PlayEpisodeInfo episode;
  channel::DramaDetailStruct detail;
  std::vector<channel::QualityStruct> qualities;
  // A quality to switch to once the user's rights allow it.
  std::string pending_quality;

  int position_ms = 0;  // As last reported or asked for.
  PlayClock clock;      // Follows the position, the rate and the state.
  int length_ms = 0;    // 0 until the current stream has reported a position.
  int volume = 0;       // From 0 to 100.

  // Subtitles. A track of -1 is none; the mode is the episode's.
  bool subtitles_visible = false;
  int subtitle_track = -1;
  // The entries loaded into the engine with their tracks; empty until the engine has them all.
  std::vector<channel::SubTitleStruct> subtitles;
  // All entries of the stream, with their tracks where known.
  std::vector<channel::SubTitleStruct> subtitle_list;

 protected:
  void Announce(PlayChange change) const { changed_.Emit(change); }

  PlayState state_ = PlayState::kIdle;
  bool page_failed_ = false;
  bool engine_started_ = false;

 private:
  mutable CChangeSignal<PlayChange> changed_;
};
