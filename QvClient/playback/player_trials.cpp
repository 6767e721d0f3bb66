/*
 * Decides from the session's position, fee mode and account which taste of an episode is over, on
 * offer or running, and passes the result to the view. Position changes drive the notices, the
 * pre-roll countdown and the 4K trial's closing countdown, while played seconds drive the trial's
 * offer and its record. PrepareTry4K has to write the trial into the episode before OfferTry4K can
 * offer it, and the trial's flags live in the session's episode, not here. This class itself keeps
 * just the pre-roll state and the last logged verdict.
 */
#include "QvClient/playback/player_trials.h"

#include <glog/logging.h>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_session.h"
#include "QvClient/playback/vod_url.h"

namespace {

constexpr char kLog[] = "CPlayerWindow::Try4K ";

constexpr int kTryWatchTipAfterMs = 1000;
constexpr int kTryWatchLimitMs = 300'000;

// The 4K trial, in seconds.
constexpr int kLeastLeftToPrepare = 120;
// Matches the two limits around it: a trial readied with exactly 120 seconds left still has 105
// after 15 seconds at normal speed.
constexpr int kLeastLeftToOffer = 105;
constexpr int kOfferAfter = 15;
constexpr int kCountsAsUsedAfter = 30;
constexpr int kCountdown = 10;
// A slower start says that the line would not carry 4K.
constexpr int kSlowestStartMs = 2500;

int RoundedSeconds(int ms) {
  return (ms + 500) / 1000;
}

}  // namespace

// Cheap refusals come first; the local store is read last. With a pause of zero or less nothing is
// loaded, so `recent` stays empty and the answer is yes.
bool CPlayerTrials::MayTry4K() {
  const config::GlobalConfigStruct config = CQvClientEnvManager::GetInstance().GetGlobalConfig();
  if (config.AI4K_EXPERIENCE_CONFIG != 1) {
    LOG(INFO) << kLog << "can not try 4k, try 4k switch is off.";
    return false;
  }
  if (CAccountModel::GetInstance().IsVip()) return false;
  const int pause = config.AI4K_EXPERIENCE_NOT_SECOND;
  std::vector<channel::TryWatch4KStruct> recent;
  if (pause > 0) CLocalData::GetInstance().LoadTryWatchDataInSeconds(recent, pause);
  LOG_IF(INFO, !recent.empty()) << kLog << "can not try 4k, try watch list is not empty in "
                                << pause;
  return recent.empty();
}

// The callers compare this number with seconds, so it is taken as seconds, whatever the field's
// name says.
int CPlayerTrials::GetTry4KSeconds() {
  return CQvClientEnvManager::GetInstance().GetGlobalConfig().AI4K_EXPERIENCE_DURATION_MINUTE;
}

void CPlayerTrials::PrepareTry4K(PlaySession::Edit& edit,
                                 const channel::TryWatch4KPlayInfoStruct& trial,
                                 const std::string& new_sign) {
  const std::string& quality = session_.episode().quality;
  if (trial.url.empty() || quality == "AI4K" || quality == "4K") return;
  // With a trial of 300 seconds, a start at 180 leaves 120 and is accepted, while one at 181 is
  // not. The episode is then left untouched.
  if (GetTry4KSeconds() - session_.position_ms() / 1000 < kLeastLeftToPrepare) return;
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kTrial);
  episode.try4k_url = DecodeVodPlayUrl(trial.url, new_sign, trial.ptype).play;
  episode.try4k_ready = true;
  episode.try4k_quality = trial.currentQuality;
}

void CPlayerTrials::RecordTry4KWatch(int played_seconds) const {
  auto& store = CLocalData::GetInstance();
  // The record's time is in milliseconds: 30 played seconds are stored as 30000.
  store.InsertTryWatchRecord({.uid = store.GetOwnerId(),
                              .title = session_.detail().dramaInfo.title,
                              .dramaId = session_.episode().drama_id,
                              .episodeId = session_.episode().episode_id,
                              .time = played_seconds * 1000});
  session_.ReportStage(analytics::PlayStage::kTrial4K);
}

void CPlayerTrials::ShowTry4KTip() const {
  if (session_.episode().try4k_playing && !CAccountModel::GetInstance().IsVip())
    view_.ShowTip(PlayerTip::kTry4K);
}

void CPlayerTrials::OnStreamOpened() {
  // The session is edited only when the flag is set, so an ordinary opening announces no trial
  // change.
  if (session_.episode().try4k_offered) {
    session_.EditEpisode(PlayChange::kTrial,
                         [](PlayEpisodeInfo& episode) { episode.try4k_offered = false; });
  }
  // Lets the new stream log its first verdict even if it equals the last one of the stream before.
  last_try4k_verdict_.clear();
  in_preroll_ = false;
  RefreshPreRollTip();
}

void CPlayerTrials::OnMediaPlaying() {
  ShowTry4KTip();
  // The strict comparison keeps an episode without a pre-roll, whose length is 0, out of this
  // state at position 0.
  in_preroll_ = session_.position_ms() < session_.episode().preroll_length_ms;
  RefreshPreRollTip();
}

// Relies on `in_preroll_` being up to date, so callers set it first. Division drops the fraction:
// with 14,500 ms left the countdown reads 14.
void CPlayerTrials::RefreshPreRollTip() {
  if (in_preroll_ && !view_.IsSmallWindow()) {
    view_.ShowPreRollCountdown((session_.episode().preroll_length_ms - session_.position_ms()) /
                               1000);
  } else {
    view_.ShowPreRollCountdown(std::nullopt);
  }
}

void CPlayerTrials::OnPositionChanged() {
  RefreshTryWatchTips();
  if (session_.episode().try4k_playing && !CAccountModel::GetInstance().IsVip())
    UpdateTry4KCountdown();
  if (in_preroll_) {
    // Can only end the pre-roll here, never start it: after a seek back the countdown stays hidden
    // until OnMediaPlaying looks at the position again. The end position itself still counts,
    // which shows a last 0.
    in_preroll_ = session_.position_ms() <= session_.episode().preroll_length_ms;
    RefreshPreRollTip();
  }
}

bool CPlayerTrials::NeedsVip() const {
  const PlayEpisodeInfo& episode = session_.episode();
  return episode.is_online && episode.is_full_episode && episode.fee_mode == "vip" &&
         !CAccountModel::GetInstance().IsVip();
}

bool CPlayerTrials::NeedsLogin() const {
  return session_.episode().is_online && session_.episode().fee_mode == "free" &&
         !CAccountModel::GetInstance().IsSignedIn();
}

void CPlayerTrials::RefreshTryWatchTips() const {
  // Before the first second the notices are left as they are, neither shown nor hidden.
  if (session_.position_ms() >= kTryWatchTipAfterMs) UpdateTryWatchTips();
}

void CPlayerTrials::UpdateTryWatchTips() const {
  // Without a login service the try-watch still ends, but nobody could act on the notice.
  const bool may_show = !view_.IsSmallWindow() && view_.CanSignIn();
  // The two cannot be wanted together, since they ask for different fee modes. The view is called
  // just where the wish differs from what shows, so repeated position changes do not show a notice
  // anew.
  const std::pair<PlayerTip, bool> tips[] = {{PlayerTip::kTryWatchVip, may_show && NeedsVip()},
                                             {PlayerTip::kTryWatchLogin, may_show && NeedsLogin()}};
  for (const auto& [tip, wanted] : tips) {
    if (wanted == view_.IsTipVisible(tip)) continue;
    wanted ? view_.ShowTip(tip) : view_.HideTip(tip);
  }
}

// Only answers; the caller has to carry out the pause. The limit itself counts as reached, at
// 300,000 ms, and neither the small window nor a missing login service lifts it.
std::optional<PlayState> CPlayerTrials::CheckTryWatchLimit() const {
  if (session_.position_ms() < kTryWatchLimitMs) return std::nullopt;
  if (NeedsVip()) return PlayState::kPausedForVip;
  if (NeedsLogin()) return PlayState::kPausedForLoginTrial;
  return std::nullopt;
}

void CPlayerTrials::UpdateTry4KCountdown() const {
  // Both times are rounded before the subtraction: a length of 600,400 ms and a position of
  // 590,600 ms give 600 - 591 = 9.
  const int left = RoundedSeconds(session_.length_ms()) - RoundedSeconds(session_.position_ms());
  if (left > kCountdown) return;
  view_.ShowTip(PlayerTip::kTry4KEnding,
                nbase::Utf8ToWide("体验" + std::to_string(left) + "s后结束，"));
}

void CPlayerTrials::OnPlayedSeconds(int before, int now) {
  const PlayEpisodeInfo& episode = session_.episode();
  if (now == before) return;
  if (episode.try4k_playing) {
    // Tests for the crossing, not for equality, so a jump from 28 to 31 still records the trial,
    // with 31 seconds.
    if (before < kCountsAsUsedAfter && now >= kCountsAsUsedAfter) RecordTry4KWatch(now);
  } else if (episode.try4k_ready && now >= kOfferAfter) {
    OfferTry4K();
  }
}

// Asked every second, but only a change of the answer is logged.
void CPlayerTrials::LogTry4KCheck(const std::string& verdict) {
  // The exchange stores the new verdict and returns the previous one, so a single line both
  // compares and remembers.
  if (std::exchange(last_try4k_verdict_, verdict) == verdict) return;
  LOG(INFO) << kLog << "player has played for 15 seconds, check if it can try 4k.";
  LOG(INFO) << kLog << verdict;
}

void CPlayerTrials::OfferTry4K() {
  const PlayEpisodeInfo& episode = session_.episode();
  const int left = GetTry4KSeconds() - session_.position_ms() / 1000;
  // The episode must be at least as long as the trial, and 105 seconds of the trial must lie
  // ahead. For a trial of 300 seconds the offer is possible up to second 195.
  if (GetTry4KSeconds() > session_.length_ms() / 1000 || left < kLeastLeftToOffer) return;
  if (episode.startup_cost_ms > kSlowestStartMs || episode.try4k_url.empty()) {
    return LogTry4KCheck(
        "player can not try 4k, startup latency=" + std::to_string(episode.startup_cost_ms) +
        " should try 4k=" + std::to_string(episode.try4k_ready) + " try 4k url=" +
        channel::WithoutQueries(episode.try4k_url) + " media seconds left=" + std::to_string(left));
  }
  if (episode.try4k_offered) return LogTry4KCheck("can try 4k, tip showed before.");
  view_.ShowTip(PlayerTip::kCanTry4K, episode.try4k_quality == "AI4K" ? u"AI 4K" : u"4K", true);
  // OnPlayedSeconds keeps asking after the offer; this flag keeps the tip and the exposure event
  // from being repeated until OnStreamOpened clears it.
  session_.EditEpisode(PlayChange::kTrial,
                       [](PlayEpisodeInfo& offered) { offered.try4k_offered = true; });
  view_.ReportExposure(std::to_string(episode.drama_id) + "#@#剧集详情页", "4K试看提示");
  LogTry4KCheck("can try 4k, show tip.");
}
