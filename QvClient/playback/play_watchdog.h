#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "QvClient/playback/player_overlay.h"
#include "platform/base/clock.h"
#include "platform/base/delayed_task.h"

class CPlayerEngine;
class PlaySession;
namespace channel {
struct QualityStruct;
}

// Notices a stream that stalls, starts slowly or has no picture, and decides what to try next. Its
// checks wait on the clock. UI thread only.
class CPlayWatchdog {
 public:
  class Delegate {
   public:
    // Plays again from the current position: a newly fetched address, or the one at hand.
    virtual void TryPlayAfterFault(bool fetch_again) = 0;
    virtual void GiveUp(PlayerOverlay overlay) = 0;
    // The stream stalls too often, or was slow to start, in a quality that has a lower one.
    virtual void ProposeQuality(const channel::QualityStruct& lower) = 0;

   protected:
    ~Delegate() = default;
  };

  CPlayWatchdog(const PlaySession& session, const CPlayerEngine& engine, Delegate& delegate)
      : session_(session), engine_(engine), delegate_(delegate) {}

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

  // Whether the next look at the position is due, for tests.
  bool IsCheckingForStalls() const { return stall_check_.IsArmed(); }
  bool IsCheckingVideoOutput() const { return output_check_.IsArmed(); }

 private:
  void CheckForStall();
  void CheckVideoOutput();
  void ProposeLowerQuality();

  void ResetEpisodeBlockCheck();
  void OnStall();
  bool SwitchToCdnIfDue();
  void CountRecentStall();
  std::string DescribeFailure() const;

  const PlaySession& session_;
  const CPlayerEngine& engine_;
  Delegate& delegate_;

  std::string watched_episode_;
  int last_checked_position_ = -1;
  int retries_ = 0;  // Since the stream last played.

  bool watches_output_ = false;  // The stream has played, so it should have a picture.
  bool stalled_ = false;         // No position has come since the last stall.
  int stalls_in_run_ = 0;

  int recent_stalls_ = 0;
  nbase::Clock::time_point first_recent_stall_;

  nbase::DelayedTask slow_start_;
  nbase::DelayedTask stall_check_;
  nbase::DelayedTask output_check_;
};
