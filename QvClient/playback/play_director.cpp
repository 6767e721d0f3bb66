/*
 * Decides what follows when a play ends, fails or is asked to change: the next episode, a replay,
 * another quality, a 4K trial or giving up. The engine's state changes enter through
 * OnPlayerStateChanged, and the wishes of the user and changes of the account through methods of
 * their own. A new stream is usually asked for with a CPlayPipeline::Request given to
 * InternalPlayId, whereas playback_ replays and seeks in a known address. The session is the
 * shared state: it is changed through an Edit, and where a state is published after a block, the
 * Edit has to end first.
 */
#include "QvClient/playback/play_director.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/playback/failure_probe.h"
#include "platform/base/thread.h"
#include "player/player_messages.h"
#include "utility/net/network.h"
#include "utility/uuid.h"

using nbase::ThreadManager;
using utility::uuid::GenerateGUID;
using Upload = CWatchRecorder::Upload;
using Edit = PlaySession::Edit;

namespace {

constexpr nbase::Milliseconds kErrorDelay{20};

}  // namespace

// The playback receives this director while it is still being constructed, so its constructor may
// keep the reference but must not call through it.
CPlayDirector::CPlayDirector(PlaySession& session, CPlayerEngine& engine, CPlayPipeline::View& view)
    : session_(session),
      engine_(engine),
      view_(view),
      playback_(session, engine, view, *this),
      pipeline_(session, engine, view, playback_) {}

void CPlayDirector::Stop() {
  LOG(INFO) << "CPlayerWindow::DoBeforeStop EnablePlayFaultCheck FALSE";
  // Cancelled first, so that an answer still under way cannot start a stream after the stop.
  pipeline_.CancelRequests();
  // Called on both sides of ArchiveCurrentEpisode: what was archived earlier is reported before
  // the current episode is archived, and the current one after it.
  session_.ReportPreviousPlay();
  {
    Edit edit(session_);
    session_.ArchiveCurrentEpisode(session_.rate(), edit);
    session_.ReportPreviousPlay();
    playback_.DropStream(edit, Upload::kNow);
    CWatchHistoryModel::GetInstance().Save(false);
    // StoredVolume in attached_play.cpp reads this value when the engine is next started.
    CSettingsModel::GetInstance().Change(
        [volume = session_.volume()](auto& settings) { settings.player.volume = volume; });
    // Must follow the archiving and DropStream, which still work with the episode that is cleared
    // here.
    session_.ClearEpisode(edit);
    view_.Clear();
  }
  // Published once the Edit has ended, so that listeners find the episode already cleared.
  session_.Publish(PlayState::kStopped);
}

void CPlayDirector::OnPlayerStateChanged(int state) {
  constexpr char kLog[] = "CPlayerWindow::OnPlayerStateChanged ";
  switch (state) {
    case player::PlayerState_End:
      LOG(INFO) << kLog << "EnablePlayFaultCheck FALSE on PlayerState_End, "
                << (session_.fault_replays != 0 ? " again!" : "");
      // The engine's word alone is not enough. If the playback does not agree that the end was
      // reached, as when a stream breaks off halfway, the end is treated as an error and may lead
      // to a replay.
      if (playback_.OnEndReached()) return DoOnMediaPlayEnd();
      LOG(ERROR) << kLog << "on PlayerState_End, player does not reach end.";
      return DoOnMediaPlayErrorSoon();
    case player::PlayerState_EncounteredError:
      playback_.watchdog().DisableFaultCheck();
      LOG(INFO) << kLog << "EnablePlayFaultCheck FALSE on PlayerState_EncounteredError";
      // The probe blocks on the network, so it runs on the pingback thread with copies of the
      // detail and the episode. The session may move on to a replay in the meantime.
      ThreadManager::PostTask(
          kThreadPingback,
          std::bind_front(&PlayFailureProbe::OnEncounteredError,
                          PlayFailureProbe{session_.detail(), session_.episode(),
                                           session_.fault_replays != 0, session_.hooks().error}));
      return DoOnMediaPlayErrorSoon();
    case player::PlayerState_SubtitleChanged:
      return playback_.subtitles().OnTrackAdded();
    default:
      LOG(INFO) << kLog << "event type=" << state;
  }
}

void CPlayDirector::DoOnMediaPlayEnd() {
  const PlayEpisodeInfo& episode = session_.episode();
  // The end of a 4K trial is not the end of the episode, so neither kEnded nor the completed hook
  // is due; the regular stream takes over from here.
  if (episode.try4k_playing) return LeaveTry4K(session_.length_ms());
  session_.Publish(PlayState::kEnded);
  if (const auto& completed = session_.hooks().completed) {
    completed(session_.detail(), episode, session_.length_ms(), session_.rate());
  }
  if (!episode.is_online) return;
  Edit edit(session_);
  // Set before InternalPlayNext, which archives this episode and moves on to another.
  edit.episode(PlayChange::kUsage).auto_played = !session_.GetNextEpisodeId().empty();
  InternalPlayNext(edit);
  LOG(INFO) << "CPlayerWindow::DoOnMediaPlayEnd on PlayerState_End, player reaches the end, jumped "
               "to next.";
}

void CPlayDirector::InternalPlayNext() {
  Edit edit(session_);
  InternalPlayNext(edit);
}

// Works within the caller's Edit, so that changes made before the jump and those made here belong
// to one edit.
void CPlayDirector::InternalPlayNext(Edit& edit) {
  constexpr char kLog[] = "CPlayerWindow::InternalPlayNext cannot play next, ";
  if (session_.detail().episodeList.empty()) {
    LOG(ERROR) << kLog << "episode list empty.";
    return;
  }
  const std::string next = session_.GetNextEpisodeId();
  if (next.empty()) {
    session_.Publish(PlayState::kNoNextEpisode);
    LOG(ERROR) << kLog << "find no available next episode id.";
    return;
  }
  // Archived before the kind and the count change, so that the finished episode is recorded with
  // its own values and not with those of its successor.
  session_.ArchiveCurrentEpisode(session_.rate(), edit);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kUsage);
  episode.continuous_kind = ContinuousKind::kNextEpisode;
  ++episode.continuous_count;
  pipeline_.InternalPlayId(edit, {.episode_id = next, .quality = episode.OwnQuality()});
}

// An error is often followed by an end. Handling the first drops the stream, and with it the
// second.
void CPlayDirector::DoOnMediaPlayErrorSoon() {
  ThreadManager::PostDelayedTask(
      kThreadUi, engine_.WhileThisMedia([this] { DoOnMediaPlayError(); }), kErrorDelay);
}

// Allows one automatic replay. The first error finds fault_replays at 0, raises it to 1 and
// replays; a second finds 1 and gives up, unless the count was reset in between. A lost network is
// tested first and does not use up the replay, and a local file gets none.
void CPlayDirector::DoOnMediaPlayError() {
  constexpr char kLog[] = "CPlayerWindow::DoOnMediaPlayError media play error, ";
  const bool online = session_.episode().is_online;
  if (online && utility::network::GetNetworkState() == NET_STATE_DISCONNECTED) {
    LOG(ERROR) << kLog << "network state none.";
    return GiveUp(PlayerOverlay::kNetworkError);
  }
  if (!online || session_.fault_replays > 0) {
    LOG(ERROR) << kLog << "tried before.";
    return GiveUp(PlayerOverlay::kLoadFailed);
  }
  LOG(ERROR) << kLog << "trying replay url.";
  ++session_.fault_replays;
  session_.Publish(PlayState::kError);
  TryPlayAfterFault(true);
}

void CPlayDirector::TryPlayAfterFault(bool fetch_again) {
  Edit edit(session_);
  PlayEpisodeInfo& episode = edit.episode(PlayChange::kUsage);
  episode.auto_played = true;
  LOG(INFO) << "CPlayerWindow::TryPlayAfterFault replay :"
            << (fetch_again ? " force fetch url" : "") << " drama_id=" << episode.drama_id
            << " episode_id=" << episode.episode_id << " at " << session_.position_ms();
  // A trailer has only the one address.
  if (!fetch_again || !episode.is_full_episode) {
    // Tells of the change now, because the Edit itself lasts until after the replay has been asked
    // for.
    edit.Tell();
    playback_.ReplayFromOriginUrl(session_.position_ms());
    return;
  }
  episode.play_uuid = GenerateGUID();
  // The replay goes on from the last known position instead of the beginning.
  CPlayPipeline::Request request = pipeline_.Continue(session_.position_ms());
  request.retry = true;
  pipeline_.InternalPlayId(edit, request);
}

void CPlayDirector::ProposeQuality(const channel::QualityStruct& lower) {
  view_.ProposeQuality(lower);
}

// Unlike Stop, this leaves the episode in the session: RetryPlay needs its ids, its address and
// the position.
void CPlayDirector::GiveUp(PlayerOverlay overlay) {
  {
    Edit edit(session_);
    playback_.DropStream(edit);
    edit.episode(PlayChange::kUsage).auto_played = false;
  }
  session_.Publish(PlayState::kError);
  view_.ShowOverlay(overlay);
}

// Takes the shortest way that is left. With a known address, or a local file, it replays that;
// with only a drama it opens the drama afresh; with an episode too, it opens the page and then
// that episode. Without any of these it returns false.
bool CPlayDirector::RetryPlay() {
  const PlayEpisodeInfo& episode = session_.episode();
  if (!episode.play_url.empty() || !episode.is_online) {
    return playback_.ReplayFromOriginUrl(session_.position_ms());
  }
  const std::int64_t drama_id = episode.drama_id;
  if (drama_id < 1) return false;
  const std::string play_id = GenerateGUID();
  // Copied, since the calls to the pipeline below may change the episode that the reference stands
  // for.
  std::string episode_id = episode.episode_id;
  if (episode_id.empty()) {
    pipeline_.Play(drama_id, play_id, DetailMode::kPlay, {}, ContinuousKind::kFirst);
    return true;
  }
  // The episode that failed is asked for again; the history gives only where it was left.
  int position_ms = 0;
  // The history may name another episode of the drama. If episode 5 failed and the history holds
  // episode 4 at 600000 ms, the position stays 0, as that time means nothing in episode 5.
  if (const auto watched = CWatchHistoryModel::GetInstance().FindDrama(drama_id);
      watched && watched->episode_id == episode_id) {
    position_ms = watched->position_ms;
  }
  pipeline_.Play(drama_id, play_id, DetailMode::kPageOnly, {}, ContinuousKind::kFirst);
  pipeline_.PlayEpisodeWithInfo(drama_id, play_id, episode_id, position_ms, {}, {},
                                ContinuousKind::kFirst);
  return true;
}

bool CPlayDirector::ReplayCurrentEpisode() {
  if (session_.episode().episode_id.empty()) return false;
  // Starts behind the pre-roll: one of 15000 ms gives 15000, and none gives 1, so that 0 is never
  // passed on.
  playback_.ReplayFromPlayUrl(std::max(session_.episode().preroll_length_ms, 1));
  return true;
}

bool CPlayDirector::SeekToProgress(float fraction) {
  const int length = session_.GetDisplayLength();
  if (!engine_.HasMedia() || length < 1) return false;
  // Works in whole seconds, the length being cut before it is multiplied. A length of 90500 ms at
  // 0.5 gives 90 * 0.5 = 45, hence a seek to 45000 ms; a fraction of 1.7 counts as 1 and gives 90.
  const auto second = static_cast<int>(length / 1000 * std::clamp(fraction, 0.0f, 1.0f));
  if (const auto& seeked = session_.hooks().seeked) seeked(second);
  // The trial covers only its first seconds, so a target at or past its limit is looked for in the
  // regular stream.
  if (session_.episode().try4k_playing && second >= CPlayerTrials::GetTry4KSeconds()) {
    LeaveTry4K(second * 1000);
    return true;
  }
  return playback_.Seek(second * 1000, Upload::kNow);
}

void CPlayDirector::SeekBySeconds(int seconds) {
  if (!playback_.Seek(session_.position_ms() + seconds * 1000, Upload::kWhenDue)) return;
  // Told only after a successful seek, and with the position the session then holds, which need
  // not be the one asked for.
  if (const auto& seeked = session_.hooks().seeked) seeked(session_.position_ms() / 1000);
}

void CPlayDirector::StartTry4KPlay() {
  const PlayEpisodeInfo& episode = session_.episode();
  if (!episode.try4k_ready || episode.try4k_url.empty()) return;
  {
    Edit edit(session_);
    playback_.DropStream(edit);
    edit.episode(PlayChange::kTrial).try4k_playing = true;
  }
  // Relies on DropStream leaving the session's position in place, so that the 4K stream goes on
  // where the other one was.
  playback_.InternalPlayUrl(episode.try4k_url, StartPosition::Exactly(session_.position_ms()));
  LOG(INFO) << "CPlayerWindow::StartTry4KPlay player has switched to 4K";
}

void CPlayDirector::LeaveTry4K(int position_ms) {
  session_.EditEpisode(PlayChange::kTrial,
                       [](PlayEpisodeInfo& episode) { episode.try4k_ended = true; });
  CPlayPipeline::Request request = pipeline_.Continue(position_ms);
  // A VIP keeps the 4K quality that was on trial; for others the quality chosen by Continue
  // stands.
  if (CAccountModel::GetInstance().IsVip()) request.quality = session_.episode().try4k_quality;
  pipeline_.InternalPlayId(request);
}

bool CPlayDirector::SwitchQuality(const std::string& key, const WString& label) {
  Edit edit(session_);
  // Remembered as the user's choice even if the switch is then refused. Switches made on sign-in
  // and sign-out call SwitchQualityInternal directly and so leave this choice alone.
  edit.episode(PlayChange::kQuality).chosen_quality = key;
  return SwitchQualityInternal(edit, key, label);
}

bool CPlayDirector::SwitchQualityInternal(Edit& edit, const std::string& key,
                                          const WString& label) {
  const PlayEpisodeInfo& episode = session_.episode();
  if (episode.drama_id < 1 || episode.episode_id.empty() || !episode.is_full_episode) return false;
  // During a 4K trial, episode.quality is not what is on the screen, so choosing that same quality
  // is a real change and must pass.
  if (!episode.try4k_playing && key == episode.quality) return false;
  if (episode.try4k_playing) {
    edit.episode(PlayChange::kTrial).try4k_ended = true;
    // Taken before the new stream is asked for, while the recorder still counts the seconds of the
    // trial.
    playback_.trials().RecordTry4KWatch(playback_.recorder().played_seconds());
  }
  PlayEpisodeInfo& switching = edit.episode(PlayChange::kUsage);
  switching.continuous_kind = ContinuousKind::kQualitySwitch;
  switching.quality_switching = true;
  switching.quality_of_earlier_account = false;
  session_.ArchiveCurrentEpisode(session_.rate(), edit);
  CPlayPipeline::Request request = pipeline_.Continue(session_.position_ms());
  request.quality = key;
  pipeline_.InternalPlayId(edit, request);
  view_.ShowNotice(u"正在为您切换至" + label);
  return true;
}

bool CPlayDirector::SetPendingQuality(const std::string& key, bool needs_vip) {
  // Kept beside the session's key until OnLoginSucceed decides whether the new account may have
  // that quality. An empty key withdraws the wish and returns false.
  pending_quality_needs_vip_ = needs_vip;
  session_.SetPendingQuality(key);
  return !key.empty();
}

WString CPlayDirector::GetQualityLabel(const std::string& key) const {
  const channel::QualityStruct* quality = session_.FindQuality(key);
  return quality ? quality->qualityDescription : WString();
}

void CPlayDirector::SelectSubtitle(SubtitleMode mode, int index) {
  // Read before the edit below overwrites it; the test for a mere change of track needs the old
  // mode.
  const SubtitleMode before = session_.episode().subtitle_mode;
  session_.EditEpisode(PlayChange::kSubtitles,
                       [mode](PlayEpisodeInfo& episode) { episode.subtitle_mode = mode; });
  if (mode == SubtitleMode::kOff) return playback_.subtitles().ShowSubtitle(false);
  // Going from one appended track to another stays in the same stream. Coming to kAppended from
  // any other mode, kOff included, asks for a stream again.
  if (mode == SubtitleMode::kAppended && before == mode) return playback_.subtitles().Select(index);
  // The service has a stream for each of the two modes.
  CPlayPipeline::Request request = pipeline_.Continue(session_.position_ms());
  request.default_subtitles = false;
  request.with_subtitles = mode == SubtitleMode::kAppended;
  pipeline_.InternalPlayId(request);
  playback_.subtitles().Publish();
}

// What a sign-in does depends on why the play stands still. Pauses for a login first make sure
// that someone is signed in and then share the restart with the VIP pause; a pause for a VIP
// quality tries the switch that was waiting.
void CPlayDirector::OnLoginSucceed() {
  playback_.trials().RefreshTryWatchTips();
  switch (session_.state()) {
    case PlayState::kPausedForLoginTrial:
    case PlayState::kPausedForLogin:
    case PlayState::kPausedForLoginWhilePlaying:
      if (!CAccountModel::GetInstance().IsSignedIn()) return;
      [[fallthrough]];
    case PlayState::kPausedForVip:
      playback_.RestartEpisode();
      return playback_.trials().ShowTry4KTip();
    case PlayState::kPausedForVipQuality:
      if (!session_.pending_quality().empty() &&
          (!pending_quality_needs_vip_ || CAccountModel::GetInstance().IsVip())) {
        // Copied before the pending key is cleared. Clearing it keeps a later sign-in from making
        // the same switch again.
        const std::string key = session_.pending_quality();
        Edit edit(session_);
        edit.SetPendingQuality({});
        SwitchQualityInternal(edit, key, GetQualityLabel(key));
      }
      return;
    case PlayState::kPaused:
      return view_.HideTip(PlayerTip::kTryWatchLogin);
    default:
      return;
  }
}

void CPlayDirector::OnLogout() {
  const bool playing =
      session_.state() == PlayState::kOpening || session_.state() == PlayState::kPlaying;
  // Only a play that is opening or running in a VIP quality has to change; a paused one is left
  // alone here.
  if (!playing || !session_.episode().quality_is_vip) return;
  const std::vector<channel::QualityStruct>& qualities = session_.qualities();
  // Searches from the back, so the last entry that needs no VIP wins: in a list of free, free, VIP
  // it is the second. Entries without a code are passed over, as they cannot be asked for.
  const auto free = std::find_if(qualities.rbegin(), qualities.rend(), [](const auto& quality) {
    return !quality.canShowVip && !quality.qualityCode.empty();
  });
  if (free != qualities.rend()) {
    Edit edit(session_);
    SwitchQualityInternal(edit, free->qualityCode, free->qualityDescription);
  }
}
