#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "QvClient/frame/player/player_overlays.h"
#include "platform/base/clock.h"

class CPlayerEngine;
class CPlayerStage;

// Notices a stream that stalls, starts slowly or has no picture, and decides what to try next.
// UI thread only.
class CPlayWatchdog {
 public:
  class Delegate {
   public:
    // Plays again from the current position: a newly fetched address, or the one at hand.
    virtual void TryPlayAfterFault(bool fetch_again) = 0;
    virtual void GiveUp(PlayerOverlay overlay) = 0;

   protected:
    ~Delegate() = default;
  };

  CPlayWatchdog(const PlaySession& session, const CPlayerEngine& engine, CPlayerStage& stage,
                Delegate& delegate)
      : session_(session), engine_(engine), stage_(stage), delegate_(delegate) {}

  void OnEpisodeChanged() { ResetEpisodeBlockCheck(); }
  void OnStreamOpened();
  void OnMediaPlaying();
  // `caller` names the step in the log.
  void OnResumed(std::string_view caller);
  void OnSeek() { ResetPositionTracking(true); }
  void OnPositionChanged() { stalled_ = false; }
  void OnPaused();
  // Until the next stream or resumption.
  void DisableFaultCheck();
  // The stream has ended, failed or been dropped.
  void OnStreamOver();

  // Makes the stall check start afresh, on the session's episode.
  void ResetPositionTracking(bool reset_retries);

  // The timers.
  void CheckForStall();
  void CheckVideoOutput();
  void ShowLowerQualityTip();

 private:
  void ResetEpisodeBlockCheck();
  void OnStall();
  bool SwitchToCdnIfDue();
  void CountRecentStall();
  std::string DescribeFailure() const;

  const PlaySession& session_;
  const CPlayerEngine& engine_;
  CPlayerStage& stage_;
  Delegate& delegate_;

  std::string watched_episode_;
  int last_checked_position_ = -1;
  int retries_ = 0;  // Since the stream last played.

  bool watches_output_ = false;  // The stream has played, so it should have a picture.
  bool stalled_ = false;         // No position has come since the last stall.
  int stalls_in_run_ = 0;

  int recent_stalls_ = 0;
  nbase::Clock::time_point first_recent_stall_;
};
