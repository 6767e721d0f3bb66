/*
 * Watches an online stream from its opening to its end and has the delegate replay it, give up or
 * propose a lower quality. Three timers do the work: one for a slow start, one that compares
 * positions to find a stall, and one that looks for the video output. Opening arms the first
 * checks, playing or resuming restarts them with a fresh retry count, and a pause or the end
 * cancels them. The stall and output checks arm their own next run, so a check that returns early
 * ends its chain until an event starts it again.
 */
#include "QvClient/playback/play_watchdog.h"

#include <glog/logging.h>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/playback/play_session.h"
#include "QvClient/playback/player_engine.h"
#include "QvClient/playback/vod_url.h"
#include "utility/net/network.h"

using analytics::ErrorStage;
using channel::WithoutQueries;
using std::chrono::milliseconds;

namespace {

constexpr char kLog[] = "CPlayerWindow::OnTimer ";

constexpr milliseconds kFirstCheckAfterOpening{5000};
constexpr milliseconds kFirstCheckAfterPlaying{3000};
constexpr milliseconds kCheckPeriod{1500};
constexpr milliseconds kVideoOutputPeriod{2000};
constexpr milliseconds kSlowStart{5000};

// The first retry replays the address, the next two fetch a new one.
constexpr int kFetchAgainFromRetry = 2;
constexpr int kGiveUpAtRetry = 4;
constexpr int kCdnFromStall = 3;
// So many stalls within so long propose a lower quality.
constexpr int kFrequentStalls = 3;
constexpr milliseconds kFrequentStallsWithin{60'000};

}  // namespace

void CPlayWatchdog::OnStreamOpened() {
  if (session_.episode().auto_played)
    slow_start_.Arm(kSlowStart, [this] { ProposeLowerQuality(); });
  // The retries are kept here because a replay opens a stream too; resetting them would let a
  // stream that never plays be retried without end.
  if (GetEdition().has_watch_from_opening) ResetPositionTracking(false);
  stall_check_.Arm(kFirstCheckAfterOpening, [this] { CheckForStall(); });
  LOG(INFO) << "CPlayerWindow::DoAfterPlayEpisode EnablePlayFaultCheck TRUE "
            << kFirstCheckAfterOpening.count();
}

void CPlayWatchdog::OnMediaPlaying() {
  slow_start_.Cancel();
  // Set before OnResumed, which arms the output check only when this is true.
  watches_output_ = true;
  OnResumed("CPlayerWindow::DoOnMediaPlaying");
}

void CPlayWatchdog::OnResumed(std::string_view caller) {
  ResetPositionTracking(true);
  stall_check_.Arm(kFirstCheckAfterPlaying, [this] { CheckForStall(); });
  LOG(INFO) << caller << " EnablePlayFaultCheck TRUE";
  // A check that came during a pause has let it be.
  if (watches_output_) output_check_.Arm(kVideoOutputPeriod, [this] { CheckVideoOutput(); });
}

// The output check is left running, since CheckVideoOutput itself refuses to replay during a
// pause.
void CPlayWatchdog::OnPaused() {
  DisableFaultCheck();
  slow_start_.Cancel();
}

void CPlayWatchdog::DisableFaultCheck() {
  stall_check_.Cancel();
}

void CPlayWatchdog::OnStreamOver() {
  OnPaused();
  // Keeps a later OnResumed from arming the output check before another stream has played.
  watches_output_ = false;
  output_check_.Cancel();
}

void CPlayWatchdog::ResetPositionTracking(bool reset_retries) {
  // Below any real position, so the first check only records one. A stream stuck at 0 after
  // playing began passes at 3000 ms, as 0 > -1, and counts as stalled at 4500 ms, as 0 <= 0.
  last_checked_position_ = -1;
  watched_episode_ = session_.episode().episode_id;
  if (reset_retries) retries_ = 0;
}

void CPlayWatchdog::ResetEpisodeBlockCheck() {
  recent_stalls_ = 0;
  LOG(INFO) << "CPlayerWindow::ResetEpisodeBlockCheck episode block check is reset.";
}

void CPlayWatchdog::CheckForStall() {
  // A file on disk has no address to try again.
  if (!session_.episode().is_online) return;
  // Returns without arming the next check, so an error is not also handled as a stall.
  if (session_.state() == PlayState::kError) {
    LOG(ERROR) << kLog << "player encounter error, do nothing.";
    return;
  }
  // The position must have moved past the last one since the previous check. An episode other than
  // the watched one is not compared, as its positions say nothing about this one.
  if (session_.position_ms() <= last_checked_position_ &&
      watched_episode_ == session_.episode().episode_id) {
    OnStall();
  }
  // Read after OnStall, so the next check compares with whatever position the replay has left.
  last_checked_position_ = session_.position_ms();
  // While an address is being fetched there is nothing to watch; opening it starts the check anew.
  if (engine_.HasMedia()) stall_check_.Arm(kCheckPeriod, [this] { CheckForStall(); });
}

void CPlayWatchdog::OnStall() {
  // The exchange runs first, so SwitchToCdnIfDue counts a stall only if stalled_ was still false.
  const bool switched_to_cdn = !std::exchange(stalled_, true) && SwitchToCdnIfDue();
  CountRecentStall();
  ++retries_;
  // Composed before the delegate acts, so that it names the address that failed and not its
  // replacement.
  const std::string text = DescribeFailure();
  session_.ReportError(ErrorStage::kPlaying, "播放卡顿", text);
  LOG(ERROR) << kLog << "play blocked, " << WithoutQueries(text);

  if (utility::network::GetNetworkState() == NET_STATE_DISCONNECTED) {
    LOG(ERROR) << kLog << "play blocked and retry faild, because network invalid."
               << WithoutQueries(text);
    delegate_.GiveUp(PlayerOverlay::kNetworkError);
  } else if (retries_ >= kGiveUpAtRetry) {
    // Retry 1 passes false to TryPlayAfterFault, 2 and 3 pass true, and the fourth stall ends
    // here. A switch to the CDN passes true even at retry 1.
    LOG(ERROR) << kLog << "play blocked and the replays are used up." << WithoutQueries(text);
    delegate_.GiveUp(PlayerOverlay::kNetworkError);
  } else {
    delegate_.TryPlayAfterFault(switched_to_cdn || retries_ >= kFetchAgainFromRetry);
  }
}

// Happens once in a run at most.
bool CPlayWatchdog::SwitchToCdnIfDue() {
  // Tests for equality, so only the third counted stall can switch. If BeginCdnRetryDay answers 0
  // then, the fourth does not ask again.
  if (++stalls_in_run_ != kCdnFromStall) return false;
  const long long end_of_day = BeginCdnRetryDay();
  if (end_of_day == 0) return false;
  session_.ReportError(ErrorStage::kPlaying, "开启CDN播放",
                       DescribeFailure() + " endtime=" + std::to_string(end_of_day));
  return true;
}

// Stalls at 0, 20 and 45 seconds span 45000 ms, within the limit, so the third proposes a lower
// quality. The count then starts over, and the next proposal needs three new stalls.
void CPlayWatchdog::CountRecentStall() {
  const nbase::Clock::time_point now = nbase::Clock::now();
  if (++recent_stalls_ == 1) first_recent_stall_ = now;
  if (recent_stalls_ < kFrequentStalls) return;
  const auto span = std::chrono::duration_cast<milliseconds>(now - first_recent_stall_);
  LOG(INFO) << kLog << "episode last blocked has gone " << span.count() << " ms";
  if (span > kFrequentStallsWithin) return;
  ProposeLowerQuality();
  ResetEpisodeBlockCheck();
}

std::string CPlayWatchdog::DescribeFailure() const {
  return "play failed: play_url=" + session_.episode().play_url +
         " episode=" + session_.episode().episode_id;
}

void CPlayWatchdog::CheckVideoOutput() {
  if (engine_.HasVideoOutput()) {
    return output_check_.Arm(kVideoOutputPeriod, [this] { CheckVideoOutput(); });
  }
  LOG(WARNING) << kLog << "timer triggered, check vlc output window failed.";
  // Copied, because the replay may change the episode's address and the report below names both.
  // For the same reason the report follows the replay.
  const std::string play_url = session_.episode().play_url;
  // A replay would lose the pause. Resuming sets the check again.
  if (play_url.empty() || session_.IsPaused()) return;
  // Leaves retries_ alone, so a missing output does not use up the retries meant for stalls.
  delegate_.TryPlayAfterFault(false);
  session_.ReportError(
      ErrorStage::kPlaying, "黑屏重播",
      "play failed: play_url=" + play_url + " replay_url=" + session_.episode().play_url);
  LOG(WARNING) << kLog << "vlc output window invalid, force reset player and do internal play:"
               << WithoutQueries(play_url);
}

// Without a lower playable quality nothing is proposed, and the stream goes on as it is.
void CPlayWatchdog::ProposeLowerQuality() {
  if (const channel::QualityStruct* lower = session_.SuggestLowerQuality()) {
    delegate_.ProposeQuality(*lower);
  }
}
