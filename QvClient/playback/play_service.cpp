#include "QvClient/playback/play_service.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/engine_messages.h"
#include "QvClient/playback/play_director.h"
#include "platform/base/thread.h"
#include "platform/kit/video_surface.h"
#include "player/player_messages.h"

namespace {

constexpr int kDefaultVolume = 30;

int StoredVolume() {
  const int stored = CQvClientEnvManager::GetInstance().GetSettings().player.volume;
  const int volume = stored > 0 && stored <= 100 ? stored : kDefaultVolume;
  LOG(INFO) << "CPlayerWindow::InitPlayerKernel init player with volume="
            << (volume == stored ? std::to_string(volume) : "default.");
  return volume;
}

}  // namespace

// What plays, for as long as a view shows it.
struct CPlayService::Parts {
  Parts(PlaySession& session, CPlayPipeline::View& view)
      : view(view), director(session, engine, view) {}

  CPlayPipeline::View& view;
  CPlayerEngine engine;
  CPlayDirector director;
  CPlayback& playback = director.playback();
  CPlayPipeline& pipeline = director.pipeline();
};

CPlayService::CPlayService(PlayUsageHooks hooks)
    : session_(std::move(hooks)), account_token_(CAccountModel::GetInstance().GetToken()) {
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CPlayService::OnAccountChanged, this));
  CAccountModel::GetInstance().SubscribeSigningOut(nbase::Bind(&CPlayService::OnSigningOut, this));
}

CPlayService::~CPlayService() = default;

void CPlayService::AttachView(CPlayPipeline::View& view) {
  parts_ = std::make_unique<Parts>(session_, view);
}

void CPlayService::DetachView() {
  parts_.reset();
  session_.SetEngineStarted(false);
}

void CPlayService::StartEngine(HWND surface) {
  if (!parts_) return;
  LOG(INFO) << "CPlayerWindow::InitPlayerKernel start init player kernel.";
  const int volume = StoredVolume();
  parts_->engine.Init(surface, volume);
  session_.SetVolume(volume);
  session_.SetEngineStarted(true);
}

// The account's history is written and sent as at a close, while its token is still good.
void CPlayService::OnSigningOut() {
  if (parts_) parts_->playback.recorder().RecordHistory(CWatchRecorder::Upload::kNow);
}

// A sign-in is acted on once it is through: the watch history is then the new account's.
void CPlayService::OnAccountChanged() {
  std::string token = CAccountModel::GetInstance().GetToken();
  if (token == account_token_) return;
  const bool signed_in = !token.empty();
  account_token_ = std::move(token);
  // A quality that one account chose is not asked for by the next.
  if (!session_.episode().chosen_quality.empty()) {
    session_.EditEpisode(PlayChange::kQuality,
                         [](PlayEpisodeInfo& episode) { episode.chosen_quality.clear(); });
  }
  nbase::ThreadManager::PostTask(kThreadUi, ToWeakCallback([this, signed_in] {
                                   if (!parts_) return;
                                   if (signed_in) {
                                     parts_->director.OnLoginSucceed();
                                   } else {
                                     parts_->director.OnLogout();
                                   }
                                 }));
}

void CPlayService::OnEngineReport(const ui::Message& message) {
  if (!parts_) return;
  CPlayerEngine& engine = parts_->engine;
  if (message.id == UWM_PLAYER_COMMAND_DONE) return engine.OnCommandDone(message.wparam);
  if (!engine.Accepts(message.id)) return;
  const auto value = static_cast<int>(message.lparam);
  switch (message.id) {
    case WM_PLAYER_TIME_CHANGED:
      return parts_->playback.OnPlayerPositionChanged(static_cast<int>(message.wparam), value);
    case WM_PLAYER_STATE_CHANGED:
      return parts_->director.OnPlayerStateChanged(value);
    case WM_PLAYER_VOLUME_CHANGED:
      return parts_->playback.OnVolumeChanged(value);
    case WM_VIDEO_APPEARED:
      // The first position is a quarter of a second behind the first picture.
      return parts_->view.ShowPictureArrived();
  }
}

ui::Size CPlayService::GetResolution() const {
  return parts_ ? parts_->engine.GetResolution() : ui::Size();
}

void CPlayService::RefreshPreRollTip() {
  if (parts_) parts_->playback.trials().RefreshPreRollTip();
}

bool CPlayService::Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
                        const PlaySource& source, ContinuousKind kind) {
  if (!parts_) return false;
  parts_->pipeline.Play(drama_id, play_id, mode, source, kind);
  return true;
}

bool CPlayService::PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                                       const std::string& episode_id, int position_ms,
                                       const std::string& quality, const PlaySource& source,
                                       ContinuousKind kind) {
  if (!parts_) return false;
  parts_->pipeline.PlayEpisodeWithInfo(drama_id, play_id, episode_id, position_ms, quality, source,
                                       kind);
  return true;
}

bool CPlayService::PlayLocalEpisode(const WString& path, const WString& title,
                                    const std::string& quality, const std::string& extra) {
  if (!parts_) return false;
  parts_->pipeline.PlayLocalEpisode(path, title, quality, extra);
  return true;
}

bool CPlayService::ShowAndPlayUrl(const WString& title, const std::string& url) {
  if (!parts_ || url.empty()) return false;
  parts_->pipeline.ShowAndPlayUrl(title, url);
  return true;
}

bool CPlayService::ReplayCurrentEpisode() {
  return parts_ && parts_->director.ReplayCurrentEpisode();
}

bool CPlayService::RestartEpisode() {
  return parts_ && parts_->playback.RestartEpisode();
}

bool CPlayService::RetryPlay() {
  return parts_ && parts_->director.RetryPlay();
}

void CPlayService::ReloadDramaPage() {
  if (!parts_) return;
  // With nothing playing the panel's retry is the player's.
  if (!parts_->engine.HasMedia()) {
    parts_->director.RetryPlay();
    return;
  }
  parts_->pipeline.ReloadDramaPage();
}

bool CPlayService::TryPlay4K() {
  if (!parts_) return false;
  parts_->director.StartTry4KPlay();
  return true;
}

void CPlayService::PlayNext() {
  if (parts_) parts_->director.InternalPlayNext();
}

bool CPlayService::Start() {
  return parts_ && parts_->playback.Start();
}

void CPlayService::Pause(PlayState reason) {
  if (parts_) parts_->playback.Pause(reason);
}

void CPlayService::TogglePause() {
  if (parts_) parts_->playback.TogglePause();
}

void CPlayService::Stop(bool quit) {
  LOG(INFO) << "CPlayerWindow::Stop stop player and quit=" << quit;
  const PlayUsageHooks& hooks = session_.hooks();
  if (!parts_) {
    // There is no engine to wait for.
    if (quit && hooks.quit) hooks.quit();
    return;
  }
  parts_->director.Stop();
  if (!quit) {
    if (hooks.stopped) hooks.stopped();
    return;
  }
  parts_->view.HideAll();
  parts_->engine.StopThen([done = hooks.quit] {
    if (done) done();
  });
}

bool CPlayService::IsPlaying() const {
  return parts_ && parts_->engine.IsPlaying();
}

void CPlayService::SetTime(int position_ms) {
  if (parts_) parts_->playback.Seek(position_ms, CWatchRecorder::Upload::kWhenDue);
}

bool CPlayService::SeekToProgress(float fraction) {
  return parts_ && parts_->director.SeekToProgress(fraction);
}

void CPlayService::SeekBySeconds(int seconds) {
  if (parts_) parts_->director.SeekBySeconds(seconds);
}

void CPlayService::SetRate(float rate) {
  if (parts_) parts_->playback.SetRate(rate);
}

void CPlayService::SetVolume(int volume) {
  if (parts_) parts_->playback.SetVolume(volume);
}

void CPlayService::ChangeVolumeBy(int step) {
  SetVolume(std::clamp(session_.volume() + step, 0, 100));
}

bool CPlayService::SwitchQuality(const std::string& key, const WString& label) {
  return parts_ && parts_->director.SwitchQuality(key, label);
}

bool CPlayService::SetPendingQuality(const std::string& key, bool needs_vip) {
  return parts_ && parts_->director.SetPendingQuality(key, needs_vip);
}

bool CPlayService::SelectSubtitle(SubtitleMode mode, int index) {
  if (!parts_) return false;
  parts_->director.SelectSubtitle(mode, index);
  return true;
}

void CPlayService::SetSubtitleIndex(int index) {
  if (parts_) parts_->playback.subtitles().SetTrack(index);
}

bool CPlayService::ShowSubtitle(bool visible) {
  if (!parts_) return false;
  parts_->playback.subtitles().ShowSubtitle(visible);
  return true;
}
