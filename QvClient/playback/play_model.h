#pragma once

#include <cstdint>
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
    kEpisode = 1 << 1,    // Which episode of which drama, online or local, full or a trailer.
    kQuality = 1 << 2,    // The current, the pending and the offered qualities.
    kRate = 1 << 3,       // The speed.
    kVolume = 1 << 4,     //
    kProgress = 1 << 5,   // The position or the length, as the engine reported them.
    kSeek = 1 << 6,       // The position jumped: a seek, an opening, an end.
    kState = 1 << 7,      // The play's state.
    kTrial = 1 << 8,      // A trial began or ended.
    kSubtitles = 1 << 9,  // The mode, the track, whether they show, the list.
    kEngine = 1 << 10,    // The media engine has started.
    kStream = 1 << 11,    // The stream's addresses and the terms that it plays under.
    kUsage =
        1 << 12,  // What only the usage reports carry: where the play began, its run, its cost.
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
  // Told with PlayChange::kRate and kVolume; they hold from one stream to the next.
  float rate() const { return clock_.rate(); }
  // The drama that the speed holds for: the last one opened, also after a close. A stream of
  // another begins at normal speed. Told with PlayChange::kRate.
  std::int64_t rate_drama_id() const { return rate_drama_id_; }
  int volume() const { return volume_; }  // From 0 to 100.
  // As last reported, asked for, or reached when the play stopped or changed speed. Told with
  // PlayChange::kProgress or kSeek.
  int position_ms() const { return clock_.position_ms(); }
  // Follows the position, the rate and the state.
  const PlayClock& clock() const { return clock_; }
  // The episode's length, although the stream of a 4K trial is shorter.
  int GetDisplayLength() const;
  PlayEpisodeSnapshot GetSnapshot() const { return {episode_, detail_.authorityInfo, qualities_}; }
  // The drama's page did not come, or the service refused it: `detail` holds nothing of the
  // drama. Told with PlayChange::kDrama.
  bool page_failed() const { return page_failed_; }
  // Nothing plays before the engine has started on the player's picture.
  bool engine_started() const { return engine_started_; }

  // Which episode plays is told with PlayChange::kEpisode; the rest of its record with the fact
  // that each part belongs to: kQuality, kProgress, kTrial, kSubtitles, kStream or kUsage.
  const PlayEpisodeInfo& episode() const { return episode_; }
  // The page of the episode's drama, whose id is the episode's: a page that names another drama is
  // not taken. Told with PlayChange::kDrama.
  const channel::DramaDetailStruct& detail() const { return detail_; }
  // Told with PlayChange::kQuality, as is a quality to switch to once the user's rights allow it.
  const std::vector<channel::QualityStruct>& qualities() const { return qualities_; }
  const std::string& pending_quality() const { return pending_quality_; }
  // 0 until the current stream has reported a position. Told with PlayChange::kProgress.
  int length_ms() const { return length_ms_; }

  // Subtitles, told with PlayChange::kSubtitles. A track of -1 is none; the mode is the episode's.
  bool subtitles_visible() const { return subtitles_visible_; }
  int subtitle_track() const { return subtitle_track_; }
  // The entries loaded into the engine with their tracks; empty until the engine has them all.
  const std::vector<channel::SubTitleStruct>& subtitles() const { return subtitles_; }
  // All entries of the stream, with their tracks where known.
  const std::vector<channel::SubTitleStruct>& subtitle_list() const { return subtitle_list_; }

 protected:
  void Announce(PlayChange change) const { changed_.Emit(change); }

  PlayState state_ = PlayState::kIdle;
  PlayClock clock_;
  std::int64_t rate_drama_id_ = -1;
  int volume_ = 0;
  bool page_failed_ = false;
  bool engine_started_ = false;

  PlayEpisodeInfo episode_;
  channel::DramaDetailStruct detail_;
  std::vector<channel::QualityStruct> qualities_;
  std::string pending_quality_;
  int length_ms_ = 0;

  bool subtitles_visible_ = false;
  int subtitle_track_ = -1;
  std::vector<channel::SubTitleStruct> subtitles_;
  std::vector<channel::SubTitleStruct> subtitle_list_;

 private:
  mutable CChangeSignal<PlayChange> changed_;
};
