// CPlayerWindow as CPlayerInterface.

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/download/player_download_window.h"
#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/player_window_parts.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/ui/video/anchor_window.h"
#include "platform/base/thread.h"

bool CPlayerWindow::Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
                         const PlaySource& source, ContinuousKind kind) {
  parts_->pipeline.Play(drama_id, play_id, mode, source, kind);
  return true;
}

bool CPlayerWindow::PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                                        const std::string& episode_id, int position_ms,
                                        const std::string& quality, const PlaySource& source,
                                        ContinuousKind kind) {
  parts_->pipeline.PlayEpisodeWithInfo(drama_id, play_id, episode_id, position_ms, quality, source,
                                       kind);
  return true;
}

bool CPlayerWindow::PlayLocalEpisode(const WString& path, const WString& title,
                                     const std::string& quality, const std::string& extra) {
  parts_->pipeline.PlayLocalEpisode(path, title, quality, extra);
  return true;
}

bool CPlayerWindow::ShowAndPlayUrl(const WString& title, const std::string& url) {
  if (url.empty()) return false;
  parts_->pipeline.ShowAndPlayUrl(title, url);
  return true;
}

bool CPlayerWindow::ReplayCurrentEpisode() {
  return parts_->director.ReplayCurrentEpisode();
}

bool CPlayerWindow::RestartEpisode() {
  return parts_->playback.RestartEpisode();
}

bool CPlayerWindow::RetryPlay() {
  return parts_->director.RetryPlay();
}

bool CPlayerWindow::TryPlay4K() {
  parts_->director.StartTry4KPlay();
  return true;
}

void CPlayerWindow::PlayNext() {
  parts_->director.InternalPlayNext();
}

bool CPlayerWindow::Start() {
  return parts_->playback.Start();
}

void CPlayerWindow::Pause(PlayState reason) {
  parts_->playback.Pause(reason);
}

void CPlayerWindow::Stop(bool quit) {
  LOG(INFO) << "CPlayerWindow::Stop stop player and quit=" << quit;
  parts_->director.Stop();
  if (!quit) {
    CEventHub::GetInstance().Notify(AppEvent::kPlayStopped);
    return;
  }
  parts_->stage.HideAll();
  parts_->engine.StopThen([] {
    if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->Quit();
  });
}

bool CPlayerWindow::IsPlaying() const {
  return parts_->engine.IsPlaying();
}

void CPlayerWindow::SetTime(int position_ms) {
  parts_->playback.Seek(position_ms, CWatchRecorder::Upload::kWhenDue);
}

bool CPlayerWindow::SeekToProgress(float fraction) {
  return parts_->director.SeekToProgress(fraction);
}

void CPlayerWindow::SeekBySeconds(int seconds) {
  parts_->director.SeekBySeconds(seconds);
}

void CPlayerWindow::SetRate(float rate) {
  parts_->playback.SetRate(rate);
  parts_->cover.SetFocus();
}

void CPlayerWindow::SetVolume(int volume) {
  parts_->playback.SetVolume(volume);
}

void CPlayerWindow::ChangeVolumeBy(int step) {
  SetVolume(std::clamp(parts_->session.volume + step, 0, 100));
}

const CPlayModel& CPlayerWindow::GetPlayModel() const {
  return parts_->session;
}

bool CPlayerWindow::SwitchQuality(const std::string& key, const WString& label) {
  return parts_->director.SwitchQuality(key, label);
}

bool CPlayerWindow::SetPendingQuality(const std::string& key, bool needs_vip) {
  return parts_->director.SetPendingQuality(key, needs_vip);
}

bool CPlayerWindow::SelectSubtitle(SubtitleMode mode, int index) {
  parts_->director.SelectSubtitle(mode, index);
  return true;
}

void CPlayerWindow::SetSubtitleIndex(int index) {
  parts_->playback.subtitles().SetTrack(index);
}

bool CPlayerWindow::ShowSubtitle(bool visible) {
  parts_->playback.subtitles().ShowSubtitle(visible);
  return true;
}

bool CPlayerWindow::SendDanmu(const WString& text) {
  return parts_->cover.danmu().SendDanmu(text);
}

bool CPlayerWindow::SetDanmuDisplayArea(int level) {
  parts_->cover.danmu().SetDisplayArea(level);
  return true;
}

bool CPlayerWindow::SetDanmuSpeedLevel(int level) {
  return parts_->cover.danmu().SetSpeedLevel(level);
}

bool CPlayerWindow::SetDanmuFontSize(int level) {
  return parts_->cover.danmu().SetFontSize(level);
}

bool CPlayerWindow::SetDanmuTransparency(int percent) {
  return parts_->cover.danmu().SetTransparency(percent);
}

bool CPlayerWindow::ReloadDanmuFilterWords() {
  return parts_->cover.danmu().ReloadFilterWords();
}

void CPlayerWindow::EnterFullScreen() {
  parts_->layout.EnterFullScreen();
}

void CPlayerWindow::ExitFullScreen() {
  parts_->layout.ExitFullScreen();
}

bool CPlayerWindow::IsFullScreen() const {
  return parts_->layout.IsFullScreen();
}

void CPlayerWindow::MinimizeLater(int delay_ms) {
  nbase::ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CPlayerWindow::Minimize, this),
                                        nbase::Milliseconds(delay_ms));
}

void CPlayerWindow::ShowSidePanel(bool show) {
  parts_->layout.ShowSidePanel(show);
}

bool CPlayerWindow::IsSidePanelFolded() const {
  return parts_->layout.IsSidePanelFolded();
}

bool CPlayerWindow::ShowSidebarSelectorPage() {
  return parts_->stage.sidebar().ShowPage(SidebarPage::kSelector);
}

bool CPlayerWindow::ShowSidebarTrailerPage() {
  return parts_->stage.sidebar().ShowPage(SidebarPage::kTrailers);
}

void CPlayerWindow::ShowLogin(HWND parent) {
  if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) {
    login->ShowLoginWindow(parent ? parent : GetPopupParentHandle(), this, ByEdition(true, false));
  }
}

void CPlayerWindow::ShowDownloadWindow() {
  // Downloads are a right of members: a guest is asked to sign in, and any other user gets no
  // picker at all, whichever button asked for it.
  const Account account = CAccountModel::GetInstance().Get();
  if (!account.IsSignedIn()) return ShowLogin(nullptr);
  if (!account.IsVip()) {
    LOG(INFO) << "CPlayerWindow::ShowDownloadWindow downloads are for vip users only.";
    return;
  }
  CPlayerDownloadWindow::Open(&parts_->session, GetPopupParentHandle(), this,
                              parts_->session.detail.dramaInfo.dramaId,
                              parts_->session.episode.quality);
}

void CPlayerWindow::SetHotkeysBlocked(bool blocked) {
  parts_->cover.SetHotkeysBlocked(blocked);
}

HWND CPlayerWindow::GetVideoWindowHandle() const {
  return parts_->stage.surface().GetHWND();
}

HWND CPlayerWindow::GetCoverWindowHandle() const {
  return parts_->cover.GetHWND();
}

HWND CPlayerWindow::GetSidebarWindowHandle() const {
  return parts_->stage.sidebar().GetHWND();
}
