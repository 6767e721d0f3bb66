/*
 * Takes requests to play and reports from the media engine, and passes them to the director, the
 * playback or the pipeline, which work on one shared session and engine. StartEngine gives the
 * engine its surface and the session its volume; after that, OnEngineReport sends positions and
 * volumes to the playback and state changes to the director. Requests that open a drama, a file or
 * an address go to the pipeline, while those that depend on what is playing go to the director or
 * the playback.
 */
#include "QvClient/playback/attached_play.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/playback/engine_messages.h"
#include "platform/kit/video_surface.h"
#include "player/player_messages.h"

namespace {

constexpr int kDefaultVolume = 30;

int StoredVolume() {
  const int stored = CQvClientEnvManager::GetInstance().GetSettings().player.volume;
  // Only 1 to 100 is taken over: a stored 100 is kept, while 0, -5 or 130 gives 30. A volume saved
  // as 0 therefore comes back as 30.
  const int volume = stored > 0 && stored <= 100 ? stored : kDefaultVolume;
  LOG(INFO) << "CPlayerWindow::InitPlayerKernel init player with volume="
            << (volume == stored ? std::to_string(volume) : "default.");
  return volume;
}

}  // namespace

// The director is built on engine_, and playback_ and pipeline_ are references into the director,
// so the members must stay declared in the order engine, director, references.
CAttachedPlay::CAttachedPlay(PlaySession& session, CPlayPipeline::View& view)
    : session_(session), view_(view), director_(session, engine_, view) {}

CAttachedPlay::~CAttachedPlay() = default;

void CAttachedPlay::StartEngine(HWND surface) {
  LOG(INFO) << "CPlayerWindow::InitPlayerKernel start init player kernel.";
  const int volume = StoredVolume();
  engine_.Init(surface, volume);
  session_.SetVolume(volume);
  // Comes last, so that whoever waits for a started engine finds it initialised and the session's
  // volume set.
  session_.SetEngineStarted(true);
}

void CAttachedPlay::OnEngineReport(const ui::Message& message) {
  // Handled before the Accepts test, so the engine hears of a finished command even at a time when
  // it would turn other reports away.
  if (message.id == UWM_PLAYER_COMMAND_DONE) return engine_.OnCommandDone(message.wparam);
  if (!engine_.Accepts(message.id)) return;
  const auto value = static_cast<int>(message.lparam);
  switch (message.id) {
    case WM_PLAYER_TIME_CHANGED:
      // The position report is the one that passes on both parameters; state and volume travel in
      // lparam alone.
      return playback_.OnPlayerPositionChanged(static_cast<int>(message.wparam), value);
    case WM_PLAYER_STATE_CHANGED:
      return director_.OnPlayerStateChanged(value);
    case WM_PLAYER_VOLUME_CHANGED:
      return playback_.OnVolumeChanged(value);
    case WM_VIDEO_APPEARED:
      // The first position is a quarter of a second behind the first picture.
      return view_.ShowPictureArrived();
  }
}

void CAttachedPlay::RefreshPreRollTip() {
  playback_.trials().RefreshPreRollTip();
}

// The account's history is written and sent as at a close, while its token is still good.
void CAttachedPlay::OnSigningOut() {
  playback_.recorder().RecordHistory(CWatchRecorder::Upload::kNow);
}

void CAttachedPlay::OnSignedIn() {
  director_.OnLoginSucceed();
}

void CAttachedPlay::OnSignedOut() {
  director_.OnLogout();
}

// True says that the request was handed to the pipeline, not that a picture has come. A later
// failure shows itself through the session's state.
bool CAttachedPlay::Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
                         const PlaySource& source, ContinuousKind kind) {
  pipeline_.Play(drama_id, play_id, mode, source, kind);
  return true;
}

bool CAttachedPlay::PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                                        const std::string& episode_id, int position_ms,
                                        const std::string& quality, const PlaySource& source,
                                        ContinuousKind kind) {
  pipeline_.PlayEpisodeWithInfo(drama_id, play_id, episode_id, position_ms, quality, source, kind);
  return true;
}

bool CAttachedPlay::PlayLocalEpisode(const WString& path, const WString& title,
                                     const std::string& quality, const std::string& extra) {
  pipeline_.PlayLocalEpisode(path, title, quality, extra);
  return true;
}

bool CAttachedPlay::ShowAndPlayUrl(const WString& title, const std::string& url) {
  if (url.empty()) return false;
  pipeline_.ShowAndPlayUrl(title, url);
  return true;
}

bool CAttachedPlay::ReplayCurrentEpisode() {
  return director_.ReplayCurrentEpisode();
}

bool CAttachedPlay::RestartEpisode() {
  return playback_.RestartEpisode();
}

bool CAttachedPlay::RetryPlay() {
  return director_.RetryPlay();
}

void CAttachedPlay::ReloadDramaPage() {
  // With nothing playing the panel's retry is the player's.
  if (!engine_.HasMedia()) {
    director_.RetryPlay();
    return;
  }
  pipeline_.ReloadDramaPage();
}

bool CAttachedPlay::TryPlay4K() {
  // The result does not tell whether the trial began: StartTry4KPlay returns quietly when no 4K
  // stream is ready.
  director_.StartTry4KPlay();
  return true;
}

void CAttachedPlay::PlayNext() {
  director_.InternalPlayNext();
}

bool CAttachedPlay::Start() {
  return playback_.Start();
}

void CAttachedPlay::Pause(PlayState reason) {
  playback_.Pause(reason);
}

void CAttachedPlay::TogglePause() {
  playback_.TogglePause();
}

void CAttachedPlay::Stop(bool quit) {
  LOG(INFO) << "CPlayerWindow::Stop stop player and quit=" << quit;
  const PlayUsageHooks& hooks = session_.hooks();
  // The director closes the play in both cases. Without quit the stopped hook follows at once;
  // with quit the window's content is hidden, and the quit hook runs only when StopThen calls
  // back.
  director_.Stop();
  if (!quit) {
    if (hooks.stopped) hooks.stopped();
    return;
  }
  view_.HideAll();
  // The hook is captured as a copy, so the callback needs neither this object nor the session when
  // it runs.
  engine_.StopThen([done = hooks.quit] {
    if (done) done();
  });
}

void CAttachedPlay::SetTime(int position_ms) {
  playback_.Seek(position_ms, CWatchRecorder::Upload::kWhenDue);
}

bool CAttachedPlay::SeekToProgress(float fraction) {
  return director_.SeekToProgress(fraction);
}

void CAttachedPlay::SeekBySeconds(int seconds) {
  director_.SeekBySeconds(seconds);
}

void CAttachedPlay::SetRate(float rate) {
  playback_.SetRate(rate);
}

void CAttachedPlay::SetVolume(int volume) {
  playback_.SetVolume(volume);
}

void CAttachedPlay::ChangeVolumeBy(int step) {
  // Clamped here, so a step past either end stops at it: 95 and a step of 10 give 100, 5 and a
  // step of -10 give 0.
  SetVolume(std::clamp(session_.volume() + step, 0, 100));
}

bool CAttachedPlay::SwitchQuality(const std::string& key, const WString& label) {
  return director_.SwitchQuality(key, label);
}

bool CAttachedPlay::SetPendingQuality(const std::string& key, bool needs_vip) {
  return director_.SetPendingQuality(key, needs_vip);
}

bool CAttachedPlay::SelectSubtitle(SubtitleMode mode, int index) {
  director_.SelectSubtitle(mode, index);
  return true;
}

void CAttachedPlay::SetSubtitleIndex(int index) {
  playback_.subtitles().SetTrack(index);
}

bool CAttachedPlay::ShowSubtitle(bool visible) {
  playback_.subtitles().ShowSubtitle(visible);
  return true;
}
