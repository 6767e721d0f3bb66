/*
 * Opens, pauses, seeks and replays one stream, and passes these steps on to the session, the
 * watchdog, the recorder, the subtitles and the trials. An opening first drops the stream before
 * it, then prepares the session and the view, and last hands the address to the engine. The stream
 * counts as playing when OnPlayerPositionChanged first sees a position far enough in, not when the
 * engine is told to play. The flags is_playing_, start_reported_ and ended_ describe the current
 * stream, and DropStream clears them. A stream that has ended stays in the engine until Start or
 * Seek opens it again.
 */
#include "QvClient/playback/playback.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/model/account_model.h"
#include "platform/kit/desktop/desktop.h"
#include "utility/uuid.h"

using analytics::PlayStage;
using Upload = CWatchRecorder::Upload;
using Edit = PlaySession::Edit;

namespace {

// A first position of 40 ms does not count as a start, and one of 120 ms does. A stream resumed a
// minute in passes this mark and the next one at once.
constexpr int kPlayingFromMs = 100;
constexpr int kStartReportFromMs = 500;
// The last position comes a little before the end.
constexpr int kEndToleranceMs = 2500;
constexpr nbase::Milliseconds kPlayedSecondsPeriod{1000};

void KeepAwake() {
  LOG_IF(ERROR, !ui::Desktop::Get().KeepAwake(true))
      << "CPlayerWindow::Start Failed to set execution state.";
}

}  // namespace

CPlayback::CPlayback(PlaySession& session, CPlayerEngine& engine, View& view,
                     CPlayWatchdog::Delegate& recovery)
    : session_(session),
      engine_(engine),
      view_(view),
      watchdog_(session, engine, recovery),
      recorder_(session),
      subtitles_(session, engine, view),
      trials_(session, view) {}

bool CPlayback::InternalPlayUrl(const std::string& url, StartPosition start) {
  Edit edit(session_);
  return InternalPlayUrl(edit, edit, url, start);
}

// The empty address is refused before DropStream, so the current stream plays on. After that the
// old stream is recorded and stopped before its address and fee mode are overwritten.
bool CPlayback::InternalPlayUrl(Edit& edit, Edit& opening, const std::string& url,
                                StartPosition start) {
  if (url.empty()) {
    LOG(ERROR) << "CPlayerWindow::InternalPlayUrl wrong play params encountered.";
    return false;
  }
  DropStream(opening);
  if (!session_.episode().is_online) edit.episode(PlayChange::kEpisode).is_online = true;
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kStream | PlayChange::kQuality);
  episode.play_url = url;
  if (const auto* listed = session_.FindListedEpisode()) episode.fee_mode = listed->feeMode;
  const channel::QualityStruct* quality = session_.FindQuality(episode.quality);
  // A quality that the session does not list counts as not VIP, and `quality` stays null for the
  // notice below.
  episode.quality_is_vip = quality && quality->canShowVip;
  // The notice of a trial's end waits for the stream that follows it.
  const bool trial_ended = std::exchange(edit.episode(PlayChange::kTrial).try4k_ended, false);

  DoBeforePlayEpisode(edit);
  session_.ReportPreviousPlay();
  session_.ReportStage(PlayStage::kClick);
  const int start_ms = ChooseStart(edit, start);
  LOG(INFO) << "CPlayerWindow::InternalPlayUrl start play " << channel::WithoutQueries(url)
            << " dramd id:" << episode.drama_id << " episode_id:" << episode.episode_id
            << " quality=" << episode.quality << " start_position=" << start_ms;
  // The speed holds for one drama: another drama begins at 1, while a new address for the same
  // drama keeps its speed. This must come before InternalPlay, which reads the speed from the
  // session.
  if (session_.rate_drama_id() != episode.drama_id) SetRate(1, episode.drama_id);
  InternalPlay(opening, url, start_ms);
  watchdog_.OnStreamOpened();

  if (trial_ended && !CAccountModel::GetInstance().IsVip() && quality) {
    view_.ShowNotice(u"体验结束，已切换至" + quality->qualityDescription);
  }
  return true;
}

void CPlayback::DoInternalLocalPlay(int start_ms) {
  Edit edit(session_);
  DropStream(edit);
  DoBeforePlayEpisode(edit);
  InternalPlay(edit, session_.episode().local_url, start_ms);
}

void CPlayback::DoBeforePlayEpisode(Edit& edit) {
  const PlayEpisodeInfo& episode = session_.episode();
  // DropStream has stopped the watchdog.
  LOG(INFO) << (episode.is_online ? "CPlayerWindow::DoBeforePlayEpisode"
                                  : "CPlayerWindow::DoBeforePlayLocalEpisode")
            << " EnablePlayFaultCheck FALSE.";
  // An id that is already there is kept, so replaying the same episode goes on under it.
  if (episode.play_uuid.empty()) {
    edit.episode(PlayChange::kUsage).play_uuid = utility::uuid::GenerateGUID();
  }
  view_.ShowPlayerWindow();
  // A stream that the player opened by itself follows the stall that made the proposal.
  view_.HideTips(episode.auto_played);
  view_.SetOnlineFeatures(episode.is_online);
  recorder_.OnStreamOpened();
  trials_.OnStreamOpened();
}

// Picks the position to open at. With history_wins false the caller's value stands as it is.
// Otherwise a stored 90000 wins over it and shows a tip of 90 seconds, and a stored 0 turns a
// caller's 40000 into 0. What is then below 1 becomes preroll_length_ms for a VIP account and 0
// for others.
int CPlayback::ChooseStart(Edit& edit, StartPosition start) {
  if (!start.history_wins) return start.ms;
  const PlayEpisodeInfo& episode = session_.episode();
  const std::optional<int> stored = GetHistorySeekPosition(episode.episode_id);
  // An empty optional compares less than any number, so an episode without history fails this test
  // and keeps the caller's position.
  if (stored > 0) {
    edit.episode(PlayChange::kUsage).resumed = true;
    if (!episode.auto_played && !view_.IsSmallWindow()) view_.ShowResumeTip(*stored / 1000);
    return *stored;
  }
  // Watched to its end, the episode begins again, wherever the caller last saw it.
  if (stored) start.ms = 0;
  return start.ms < 1 && CAccountModel::GetInstance().IsVip() ? episode.preroll_length_ms
                                                              : std::max(start.ms, 0);
}

void CPlayback::InternalPlay(Edit& opening, const std::string& url, int start_ms) {
  // RecordStart measures the startup cost from here, so the time is taken before the engine is
  // asked to play.
  opened_at_ = nbase::Clock::now();
  opening.SetPosition(start_ms, PlayChange::kProgress | PlayChange::kSeek);
  const std::string& episode = session_.episode().episode_id;
  if (session_.episode().is_online) {
    LOG(INFO) << "CPlayerWindow::InternalPlay [PLAY] play episode " << episode
              << " start, post PLAYER task.";
    engine_.Play(url, start_ms, session_.rate(), session_.volume(),
                 "CPlayerWindow::DoInternalPlay [PLAY] play episode " + episode +
                     " prepare, PLAYER set player url=");
  } else {
    engine_.Play(url, start_ms, session_.rate(), session_.volume(),
                 "CPlayerWindow::DoInternalLocalPlay [PLAY LOCAL] play local prepare, PLAYER set "
                 "player url=");
  }
  view_.ShowStreamOpening();
  opening.Add(PlayChange::kQuality);
  // The new position and quality are told before the state changes to opening.
  opening.Tell();
  session_.Publish(PlayState::kOpening);
}

bool CPlayback::ReplayFromPlayUrl(int start_ms) {
  const PlayEpisodeInfo& episode = session_.episode();
  if (episode.is_online) {
    // The address is copied because InternalPlayUrl writes the session's play_url while it still
    // reads its argument.
    return InternalPlayUrl(std::string(episode.play_url), StartPosition::Exactly(start_ms));
  }
  if (!episode.local_url.empty()) DoInternalLocalPlay(start_ms);
  return !episode.local_url.empty();
}

// Falls back to the current address for a local episode, a missing origin or a 4K trial. Once the
// origin is opened it becomes play_url, so a later ReplayFromPlayUrl uses it too.
bool CPlayback::ReplayFromOriginUrl(int start_ms) {
  const PlayEpisodeInfo& episode = session_.episode();
  // During a 4K trial the origin is that of the regular stream.
  if (episode.is_online && !episode.origin_url.empty() && !episode.try4k_playing) {
    return InternalPlayUrl(std::string(episode.origin_url), StartPosition::Exactly(start_ms));
  }
  return ReplayFromPlayUrl(start_ms);
}

// The history is recorded first, while the session still has the length and the engine its media.
// Clearing ended_ lets the positions of the next stream in again.
void CPlayback::DropStream(Edit& edit, Upload upload) {
  recorder_.RecordHistory(upload);
  StopWatching();
  engine_.Stop();
  subtitles_.OnStreamDropped();
  edit.ClearLength();
  is_playing_ = false;
  start_reported_ = false;
  ended_ = false;
}

// CountPlayedSecond arms itself again and again, so it runs until it is cancelled here.
void CPlayback::StopWatching() {
  watchdog_.OnStreamOver();
  played_seconds_.Cancel();
  ui::Desktop::Get().KeepAwake(false);
}

bool CPlayback::Start() {
  if (!engine_.HasMedia()) return false;
  // The reopened stream begins at 1 ms exactly, so neither the history nor the preroll length is
  // consulted.
  if (ended_) return ReplayFromPlayUrl(1);
  KeepAwake();
  engine_.Start();
  recorder_.RecordHistory(Upload::kNow);
  session_.Publish(PlayState::kPlaying);
  watchdog_.OnResumed("CPlayerWindow::Start");
  return true;
}

// `reason` becomes the published state, and TogglePause reads it later to tell a user's pause from
// one for rights.
void CPlayback::Pause(PlayState reason) {
  if (!engine_.HasMedia()) return;
  LOG(INFO) << "CPlayerWindow::Pause EnablePlayFaultCheck FALSE, player state="
            << static_cast<int>(reason);
  ui::Desktop::Get().KeepAwake(false);
  watchdog_.OnPaused();
  engine_.Pause();
  recorder_.RecordHistory(Upload::kNow);
  session_.Publish(reason);
}

void CPlayback::TogglePause() {
  if (!engine_.HasMedia()) return;
  const PlayState state = session_.state();
  if (state == PlayState::kPlaying) return Pause(PlayState::kPaused);
  // A pause for missing rights is not lifted by the toggle.
  if (!IsPausedForRights(state)) Start();
}

bool CPlayback::RestartEpisode() {
  if (session_.episode().episode_id.empty()) return false;
  view_.ShowPlayerWindow();
  session_.ReportStage(PlayStage::kClick);
  return Start();
}

// Keeps the target within the stream: with a length of 60000, a request for 75000 goes to 60000
// and one for -200 to 0. While the length is unknown only the lower bound holds.
bool CPlayback::Seek(int position_ms, Upload upload) {
  if (!engine_.HasMedia()) return false;
  position_ms = std::max(position_ms, 0);
  if (session_.length_ms() > 0) position_ms = std::min(position_ms, session_.length_ms());
  if (ended_) return ReplayFromPlayUrl(position_ms);
  Edit edit(session_);
  // The session takes the target at once. Until the engine has carried out SetTime, its Accepts
  // refuses time messages, which could still tell the old position.
  edit.SetPosition(position_ms, PlayChange::kProgress | PlayChange::kSeek);
  engine_.SetTime(position_ms);
  watchdog_.OnSeek();
  recorder_.OnSeek(upload);
  return true;
}

void CPlayback::SetRate(float rate) {
  SetRate(rate, session_.rate_drama_id());
}

// The session keeps the speed together with its drama, which InternalPlayUrl compares when the
// next stream opens.
void CPlayback::SetRate(float rate, std::int64_t drama) {
  engine_.SetRate(rate);
  session_.SetRate(rate, drama);
  if (session_.hooks().rate_changed) session_.hooks().rate_changed(rate);
}

void CPlayback::SetVolume(int volume) {
  engine_.SetVolume(volume);
  session_.SetVolume(volume);
}

// Only the session is updated. Sending the value back to the engine would set off another volume
// change.
void CPlayback::OnVolumeChanged(int volume) {
  if (volume < 0 || volume > 100) return;
  session_.SetVolume(volume);
}

void CPlayback::OnPlayerPositionChanged(int position_ms, int length_ms) {
  // Without a length there is no progress to show, and a late position after the end would pull
  // the progress back from it.
  if (length_ms < 1 || ended_) return;
  const bool starts = !session_.IsPaused() && position_ms >= kPlayingFromMs && !is_playing_;
  {
    Edit edit(session_);
    edit.SetProgress(position_ms, length_ms);
    // This follows SetProgress because RecordStart stores the session's length, and precedes
    // DoOnMediaPlaying, which reads the startup cost.
    if (starts) RecordStart(edit);
  }
  if (session_.IsPaused()) {
    // Positions go on for a moment after a pause; or it came too early for the engine.
    if (!is_playing_) engine_.Pause();
    return;
  }

  if (starts) {
    is_playing_ = true;
    DoOnMediaPlaying();
  }
  // The exchange is reached only from 500 ms on: a position of 300 leaves the flag clear, one of
  // 520 sets it and reports, and later ones find it set.
  if (position_ms >= kStartReportFromMs && !std::exchange(start_reported_, true)) {
    session_.ReportStage(PlayStage::kPlaying);
  }
  trials_.OnPositionChanged();
  if (const auto reason = trials_.CheckTryWatchLimit()) EndTryWatch(*reason);
  recorder_.OnPositionChanged();
  watchdog_.OnPositionChanged();
  if (session_.hooks().position_changed) session_.hooks().position_changed(length_ms);
}

// Closes the opening: the marks of an automatic play and of a quality switch have served their
// purpose. During a 4K trial the length goes to the trial's own field, so the episode's length is
// not replaced by it.
void CPlayback::RecordStart(Edit& edit) {
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kUsage | PlayChange::kProgress);
  episode.startup_cost_ms =
      static_cast<int>((nbase::Clock::now() - opened_at_) / nbase::Milliseconds(1));
  episode.auto_played = false;
  episode.quality_switching = false;
  (episode.try4k_playing ? episode.try4k_length_ms : episode.episode_length_ms) =
      session_.length_ms();
}

// Runs once for a stream, guarded by is_playing_, and starts what must wait for a picture in
// motion, such as the count of played seconds and the stall check.
void CPlayback::DoOnMediaPlaying() {
  const PlayEpisodeInfo& episode = session_.episode();
  LOG(INFO) << "CPlayerWindow::DoOnMediaPlaying [PLAY] play episode " << episode.episode_id
            << " started, player takes " << episode.startup_cost_ms << " ms of " << episode.quality;
  CQvClientEnvManager::GetInstance().SetPlayerStartCost(episode.startup_cost_ms);

  KeepAwake();
  session_.Publish(PlayState::kPlaying);
  view_.HideControlBar();
  played_seconds_.Arm(kPlayedSecondsPeriod, [this] { CountPlayedSecond(); });
  subtitles_.OnMediaPlaying();
  recorder_.OnMediaPlaying();
  trials_.OnMediaPlaying();
  watchdog_.OnMediaPlaying();
  session_.ReportStage(PlayStage::kMediaPlaying);
}

void CPlayback::EndTryWatch(PlayState reason) {
  view_.ExitFullScreen();
  Pause(reason);
  view_.ShowOverlay(reason == PlayState::kPausedForVip ? PlayerOverlay::kMemberTryWatchEnd
                                                       : PlayerOverlay::kLoginTryWatchEnd);
}

// Tells a real end from a break by the distance left. With a length of 600000, a last position of
// 598000 leaves 2000 and is an end, while 590000 leaves 10000 and returns false. An unknown length
// also returns false. The watching stops in either case.
bool CPlayback::OnEndReached() {
  StopWatching();
  // A stream that is resumed at its very end reports no position at all.
  const int length = session_.length_ms() > 0 ? session_.length_ms() : engine_.GetDuration();
  if (length < 1 || length - session_.position_ms() >= kEndToleranceMs) return false;
  // The engine keeps its media, so Start and Seek still pass their HasMedia check and see by this
  // flag that they must open the stream again.
  ended_ = true;
  subtitles_.OnStreamEnded();
  Edit edit(session_);
  edit.SetProgress(length, length);
  return true;
}

// The trials get the count from before and after, because the recorder decides how much this tick
// adds.
void CPlayback::CountPlayedSecond() {
  const int before = recorder_.played_seconds();
  recorder_.CountPlayedSeconds();
  trials_.OnPlayedSeconds(before, recorder_.played_seconds());
  // Armed anew after counting: an interval a little short of a second would count as none.
  played_seconds_.Arm(kPlayedSecondsPeriod, [this] { CountPlayedSecond(); });
}
