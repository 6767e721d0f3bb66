#include "QvClient/frame/player/player_window.h"

#include <glog/logging.h>

#include <map>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/player_window_parts.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "QvClient/ui/video/anchor_window.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "platform/kit/video_surface.h"
#include "player/player_messages.h"
#include "utility/file_system.h"

using nbase::ThreadManager;

namespace {

constexpr nbase::Milliseconds kKernelDelay{20};
constexpr nbase::Milliseconds kFocusDelay{200};
constexpr int kDefaultVolume = 30;

void RestoreMainWindow() {
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->ShowAndActivate();
}

}  // namespace

CPlayerWindow::CPlayerWindow() = default;
CPlayerWindow::~CPlayerWindow() = default;

std::string CPlayerWindow::GetWindowClassName() const {
  return EditionName("PlayerUI");
}

std::unique_ptr<ui::Control> CPlayerWindow::CreateControl(std::string_view element) {
  return CreateWindowBox(element);
}

void CPlayerWindow::InitWindow() {
  PlayerViews views;
  if (!views.Bind(*this)) return;
  views.wnd_op_btn_box->Attach(ui::EventType::kBubbledClick,
                               nbase::Bind(&CPlayerWindow::OnButtonClick, this));
  SetIcon("brand/logo.svg");
  parts_ = std::make_unique<Parts>(views, *this);
  ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CPlayerWindow::InitPlayerKernel, this),
                                 kKernelDelay);
}

void CPlayerWindow::InitPlayerKernel() {
  const auto& env = CQvClientEnvManager::GetInstance();
  const int stored = env.GetSettings().player.volume;
  const int volume = stored > 0 && stored <= 100 ? stored : kDefaultVolume;
  LOG(INFO) << "CPlayerWindow::InitPlayerKernel start init player kernel. init player with volume="
            << (volume == stored ? std::to_string(volume) : "default.");
  parts_->engine.Init(GetVideoWindowHandle(), volume);
  parts_->session.volume = volume;
  parts_->session.Announce(PlayChange::kVolume);

  const WString file = env.GetLaunchFile();
  if (env.GetLaunchMode() == LaunchMode::kOpenFile &&
      utility::fs::FileSystem::path_file_exists(file)) {
    ThreadManager::PostTask(kThreadUi,
                            ToWeakCallback([this, file] { PlayLocalEpisode(file, {}, {}, {}); }));
  }
  registration_.emplace().Register<CPlayerInterface>(this);
  CEventHub::GetInstance().Notify(AppEvent::kPlayerKernelInited);
}

void CPlayerWindow::OnFinalMessage() {
  registration_.reset();
  parts_.reset();
}

LRESULT CPlayerWindow::HandleMessage(const ui::Message& message) {
  if (!parts_) return WindowImplBase::HandleMessage(message);
  switch (message.id) {
    case WM_PLAYER_TIME_CHANGED:
    case WM_PLAYER_STATE_CHANGED:
    case WM_PLAYER_VOLUME_CHANGED:
      if (parts_->engine.Accepts(message.id)) OnEngineMessage(message);
      return 0;
    case WM_VIDEO_APPEARED:
      // The first position is a quarter of a second behind the first picture.
      if (parts_->engine.Accepts(message.id)) parts_->cover.ShowLoading(false);
      return 0;
    case UWM_PLAYER_COMMAND_DONE:
      parts_->engine.OnCommandDone(message.wparam);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(message);
      return 0;
    case WM_SYSCOMMAND:
      if (message.wparam != SC_CLOSE) break;
      ClosePlayer();
      return 0;
    case WM_ACTIVATE:
      if (message.wparam == WA_INACTIVE) break;
      ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CPlayerWindow::FocusCoverWindow, this),
                                     kFocusDelay);
      break;
    case WM_WINDOWPOSCHANGED:
      parts_->layout.OnWindowPosChanged();
      break;
  }
  return WindowImplBase::HandleMessage(message);
}

void CPlayerWindow::OnEngineMessage(const ui::Message& message) {
  const auto value = static_cast<int>(message.lparam);
  if (message.id == WM_PLAYER_TIME_CHANGED) {
    parts_->playback.OnPlayerPositionChanged(static_cast<int>(message.wparam), value);
  } else if (message.id == WM_PLAYER_STATE_CHANGED) {
    parts_->director.OnPlayerStateChanged(value);
  } else {
    parts_->playback.OnVolumeChanged(value);
  }
}

// The cover has the hotkeys, but takes Space only while it has the focus itself.
void CPlayerWindow::OnKey(const ui::Message& message) {
  if (message.wparam != VK_SPACE) {
    ui::SendMessage(GetCoverWindowHandle(), message);
    return;
  }
  const PlayState state = parts_->session.state;
  if (message.id != WM_KEYUP) return;
  if (state == PlayState::kPlaying) {
    Pause(PlayState::kPaused);
  } else if (!IsPausedForRights(state)) {
    Start();
  }
}

// Unless the click that activated the window has gone to an edit or a dialog.
void CPlayerWindow::FocusCoverWindow() {
  if (ui::GetFocus() == GetHWND() && parts_->cover.IsVisible()) parts_->cover.SetFocus();
}

void CPlayerWindow::OnSize(SizeType type, ui::Size) {
  if (parts_) parts_->layout.OnSize(type);
}

HitCode CPlayerWindow::HitTest(ui::Point point) {
  return parts_ && IsFullScreen() ? HTCLIENT : WindowImplBase::HitTest(point);
}

bool CPlayerWindow::OnButtonClick(const ui::EventArgs& click) {
  using Action = void (*)(CPlayerWindow&);
  static const std::map<std::string_view, Action> kActions = {
      {"close_player_btn", [](auto& w) { w.CloseToMain(); }},
      {"min_player_btn", [](auto& w) { w.Minimize(); }},
      {"max_player_btn", [](auto& w) { w.Maximize(); }},
      {"restore_player_btn", [](auto& w) { w.Restore(); }},
      {"main_feedback_btn", [](auto& w) { w.OnFeedbackClick(); }},
      {"player_topmost_open_btn", [](auto& w) { w.parts_->layout.SetTopmost(true); }},
      {"player_topmost_close_btn", [](auto& w) { w.parts_->layout.SetTopmost(false); }},
      {"player_small_wnd_btn", [](auto& w) { w.ShowSmallWindow(true); }},
      {"small_window_restore", [](auto& w) { w.ShowSmallWindow(false); }},
      {"exit_small_window", [](auto& w) { w.ShowSmallWindow(false); }},
      {"small_window_start", [](auto& w) { w.Start(); }},
      {"small_window_pause", [](auto& w) { w.Pause(PlayState::kPaused); }},
      {"small_window_close",
       [](auto& w) {
         w.ClosePlayer();
         RestoreMainWindow();
       }},
  };
  const auto action = click.sender ? kActions.find(click.sender->GetName()) : kActions.end();
  if (action == kActions.end()) return false;
  action->second(*this);
  return true;
}

void CPlayerWindow::ShowSmallWindow(bool small) {
  if (small) {
    parts_->layout.EnterSmallWindow(parts_->engine.GetResolution());
  } else {
    parts_->layout.LeaveSmallWindow();
  }
  parts_->stage.overlays().Refresh();
  parts_->playback.trials().RefreshPreRollTip();
}

void CPlayerWindow::OnFeedbackClick() {
  if (!IsUserSignedIn()) return ShowLogin(nullptr);
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->OpenFeedBackWebPage();
}

void CPlayerWindow::ClosePlayer() {
  Stop(false);
  parts_->layout.ExitFullScreen();
  parts_->stage.HideAll();
  parts_->layout.LeaveSmallWindow();
  parts_->layout.SetTopmost(false);
  parts_->session.state = PlayState::kClosed;
}

// A local file may have been opened without the main window ever showing.
void CPlayerWindow::CloseToMain() {
  ClosePlayer();
  if (!parts_->session.episode.is_online) RestoreMainWindow();
}

void CPlayerWindow::EnableForModal(bool enabled) {
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface())
    main->EnableMainWindow(enabled);
  SetEnabled(enabled);
  parts_->stage.EnableOwnedWindows(enabled);
  if (enabled && IsVisible()) ui::SetForegroundWindow(GetHwnd());
}
