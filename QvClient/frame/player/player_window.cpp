/*
 * Runs the player window from creation to its final message and turns its messages and button
 * clicks into calls on the play, the layout and the stage. InitWindow builds parts_, and a delayed
 * task then starts the engine and registers the interfaces. OnFinalMessage takes this down in
 * reverse. Messages can arrive outside that span, so the message, size and hit-test handlers check
 * parts_ first and otherwise leave the matter to the base class or do nothing.
 */
#include "QvClient/frame/player/player_window.h"

#include <map>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/player_window_parts.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/playback/play_service.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/video/anchor_window.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "utility/file_system.h"

using nbase::ThreadManager;

namespace {

constexpr nbase::Milliseconds kKernelDelay{20};
constexpr nbase::Milliseconds kFocusDelay{200};

void RestoreMainWindow() {
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->ShowAndActivate();
}

}  // namespace

CPlayerWindow::CPlayerWindow(CPlayService& service) : service_(service) {}
CPlayerWindow::~CPlayerWindow() = default;

std::string CPlayerWindow::GetWindowClassName() const {
  return EditionName("PlayerUI");
}

std::unique_ptr<ui::Control> CPlayerWindow::CreateControl(std::string_view element) {
  return CreateWindowBox(element);
}

void CPlayerWindow::InitWindow() {
  PlayerViews views;
  // When a control is missing, parts_ stays null and the delayed start is never posted, so the
  // window is not registered as the player.
  if (!views.Bind(*this)) return;
  views.wnd_op_btn_box->Attach(ui::EventType::kBubbledClick,
                               nbase::Bind(&CPlayerWindow::OnButtonClick, this));
  SetIcon("brand/logo.svg");
  // The parts have to be there before InitPlayerKernel runs, as it takes a null parts_ to mean
  // that the window has gone.
  parts_ = std::make_unique<Parts>(views, service_, *this);
  ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CPlayerWindow::InitPlayerKernel, this),
                                 kKernelDelay);
}

void CPlayerWindow::InitPlayerKernel() {
  // The window may have gone before its delayed start came.
  if (!parts_) return;
  CAttachedPlay& play = parts_->play;
  // The engine starts before the interfaces are registered, so whoever finds the play through the
  // registry finds it with its engine started.
  play.StartEngine(GetVideoWindowHandle());

  const auto& env = CQvClientEnvManager::GetInstance();
  const WString file = env.GetLaunchFile();
  if (env.GetLaunchMode() == LaunchMode::kOpenFile &&
      utility::fs::FileSystem::path_file_exists(file)) {
    // Posted rather than called: this function is itself a UI task, so the launch file starts to
    // play after the registrations and the notification below. The window may go in between, hence
    // the second check of parts_.
    ThreadManager::PostTask(kThreadUi, ToWeakCallback([this, file] {
                              if (parts_) parts_->play.PlayLocalEpisode(file, {}, {}, {});
                            }));
  }
  registration_.emplace().Register<CPlayerInterface>(this);
  play_registration_.emplace().Register<CPlayInterface>(&play);
  CEventHub::GetInstance().Notify(AppEvent::kPlayerKernelInited);
}

// The registrations go first, because the interface methods use parts_ unchecked and the
// registered play belongs to what parts_ attached.
void CPlayerWindow::OnFinalMessage() {
  play_registration_.reset();
  registration_.reset();
  parts_.reset();
}

LRESULT CPlayerWindow::HandleMessage(const ui::Message& message) {
  // Covers messages that come before InitWindow has built the parts and after OnFinalMessage has
  // dropped them.
  if (!parts_) return WindowImplBase::HandleMessage(message);
  switch (message.id) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      OnKey(message);
      return 0;
    case WM_SYSCOMMAND:
      // Answering SC_CLOSE here keeps it from the default handling, which would close the window
      // itself. Other system commands still go to the base class.
      if (message.wparam != SC_CLOSE) break;
      ClosePlayer();
      return 0;
    case WM_ACTIVATE:
      if (message.wparam == WA_INACTIVE) break;
      // Delayed so that the click that activated the window can place the focus first;
      // FocusCoverWindow then looks at where it went.
      ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CPlayerWindow::FocusCoverWindow, this),
                                     kFocusDelay);
      break;
    case WM_WINDOWPOSCHANGED:
      // The message still goes on to the base class, since Windows derives WM_SIZE and WM_MOVE
      // from its default handling.
      parts_->layout.OnWindowPosChanged();
      break;
  }
  return WindowImplBase::HandleMessage(message);
}

// The cover has the hotkeys, but takes Space only while it has the focus itself.
void CPlayerWindow::OnKey(const ui::Message& message) {
  if (message.wparam != VK_SPACE) {
    ui::SendMessage(GetCoverWindowHandle(), message);
    return;
  }
  // Space acts on release, so holding the key down, which repeats WM_KEYDOWN, toggles the pause
  // just once.
  if (message.id == WM_KEYUP) parts_->play.TogglePause();
}

// Unless the click that activated the window has gone to an edit or a dialog.
void CPlayerWindow::FocusCoverWindow() {
  if (ui::GetFocus() == GetHWND() && parts_->cover.IsVisible()) parts_->cover.SetFocus();
}

void CPlayerWindow::OnSize(SizeType type, ui::Size) {
  if (parts_) parts_->layout.OnSize(type);
}

HitCode CPlayerWindow::HitTest(ui::Point point) {
  // In full screen all points count as client area, so no edge or caption is left to resize or
  // drag the window by.
  return parts_ && IsFullScreen() ? HTCLIENT : WindowImplBase::HitTest(point);
}

bool CPlayerWindow::OnButtonClick(const ui::EventArgs& click) {
  using Action = void (*)(CPlayerWindow&);
  // Keyed by control name. The lambdas capture nothing, which lets them convert to plain function
  // pointers, and the table is built once, on the first click.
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
      {"small_window_start", [](auto& w) { w.parts_->play.Start(); }},
      {"small_window_pause", [](auto& w) { w.parts_->play.Pause(PlayState::kPaused); }},
      {"small_window_close",
       [](auto& w) {
         // Unlike CloseToMain, this brings the main window back for online episodes too.
         w.ClosePlayer();
         RestoreMainWindow();
       }},
  };
  // A click without a sender is treated like an unknown name: the answer is false and nothing
  // happens.
  const auto action = click.sender ? kActions.find(click.sender->GetName()) : kActions.end();
  if (action == kActions.end()) return false;
  action->second(*this);
  return true;
}

void CPlayerWindow::ShowSmallWindow(bool small) {
  if (small) {
    parts_->layout.EnterSmallWindow(parts_->play.GetResolution());
  } else {
    parts_->layout.LeaveSmallWindow();
  }
  // Refreshed after the layout has changed, so that the overlays and the pre-roll tip are worked
  // out for the new one.
  parts_->stage.overlays().Refresh();
  parts_->play.RefreshPreRollTip();
}

void CPlayerWindow::OnFeedbackClick() {
  if (!IsUserSignedIn()) return ShowLogin(nullptr);
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->OpenFeedBackWebPage();
}

// Stops the play first, then undoes each special state of the window: full screen, small window
// and topmost. The next opening thus starts from the normal layout. MarkClosed comes last, when
// all of that is done.
void CPlayerWindow::ClosePlayer() {
  parts_->play.Stop(false);
  parts_->layout.ExitFullScreen();
  parts_->stage.HideAll();
  parts_->layout.LeaveSmallWindow();
  parts_->layout.SetTopmost(false);
  parts_->play.MarkClosed();
}

// A local file may have been opened without the main window ever showing.
void CPlayerWindow::CloseToMain() {
  ClosePlayer();
  // The episode is read after ClosePlayer, so this depends on stopping the play leaving is_online
  // as it was.
  if (!parts_->play.session().episode().is_online) RestoreMainWindow();
}

void CPlayerWindow::EnableForModal(bool enabled) {
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface())
    main->EnableMainWindow(enabled);
  // SetEnabled acts on the player window, while GetHwnd below answers the cover: GetHWND and
  // GetHwnd are different windows here. The foreground is claimed after everything is enabled
  // again, and not at all for a hidden player.
  SetEnabled(enabled);
  parts_->stage.EnableOwnedWindows(enabled);
  if (enabled && IsVisible()) ui::SetForegroundWindow(GetHwnd());
}
