/*
 * Runs the client from the main window's creation to the end of the message loop. InitWindow
 * builds the top bar, the navigator, the banner's windows and the pages, and makes the hidden
 * player window. The rest waits for the player kernel's event, which starts sign-in, the shell
 * parts and the pipe server and shows the window. Commands that arrive as IPC messages are posted
 * to the UI thread before they touch anything. Exit takes the parts down in a fixed order, and
 * exiting_ turns away what still comes in after it.
 */
#include "QvClient/frame/main/main_frame.h"

#include <glog/logging.h>

#include <cmath>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/ipc/ipc_message.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/downloads/download_queue.h"
#include "QvClient/frame/main/app_loading_window.h"
#include "QvClient/frame/main/channel_banner.h"
#include "QvClient/frame/main/navigator_list.h"
#include "QvClient/frame/main/popup_scheduler.h"
#include "QvClient/frame/shell/self_update.h"
#include "QvClient/frame/shell/tray.h"
#include "QvClient/frame/shell/web_window_host.h"
#include "QvClient/installer/uninstall_follow_up.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/main/interfaces/history_interface.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/pipe/pipe_server.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/playback/play_service.h"
#include "QvClient/ui/catalogue/banner_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "platform/kit/theme.h"
#include "utility/string.h"

namespace {

using nbase::ThreadManager;

constexpr nbase::Milliseconds kStartCostWait{10'000};
constexpr nbase::Milliseconds kLoadingWindowDelay{10};
constexpr char kPartnerChannel[] = "ravavarid";

// The main window's least size, the theme's.
ui::Size MinSize() {
  return {ui::GetClassFigure("client_window", "minwidth"),
          ui::GetClassFigure("client_window", "minheight")};
}

ui::Size OpeningSize() {
  const ui::Rect screen = ui::GetWorkArea(ui::GetCursorPos());
  const double share = ui::GetClassNumber("client_window", "share");
  const ui::Size least = MinSize();
  // With a share of 0.75, a work area of 1920 by 1040 gives 1440 by 780; a least width of 1500
  // would win over the 1440. The int is spelled out because lround returns a long, and std::max
  // needs both arguments to be of one type.
  return {std::max<int>(least.width, std::lround(screen.Width() * share)),
          std::max<int>(least.height, std::lround(screen.Height() * share))};
}

// Banner videos wait for proof that the machine starts a video quickly, but not for ever.
void AssumeQuickPlayerStart() {
  auto& environment = CQvClientEnvManager::GetInstance();
  // A cost that was measured within the ten seconds stands; only a missing one is replaced.
  if (environment.GetPlayerStartCost() == CQvClientEnvManager::kStartCostNotMeasured) {
    environment.SetPlayerStartCost(0);
  }
}

// The web window needs the id on the UI thread, where it should not have to wait for it.
void PrefetchPartnerDeviceId() {
  auto& environment = CQvClientEnvManager::GetInstance();
  if (environment.GetChannelId() != kPartnerChannel) return;
  ThreadManager::PostTask(kThreadLenovoSdk, [&environment] { environment.GetPartnerDeviceId(); });
}

}  // namespace

// The registry's entry for the watch history, which CWatchHistoryModel keeps.
class CDramaHistory final : public CHistoryInterface {
 public:
  CDramaHistory() { registration_.Register<CHistoryInterface>(this); }

  bool GetDramaHistory(std::int64_t drama_id, std::string& episode_id,
                       int& position_ms) const override {
    const auto watched = CWatchHistoryModel::GetInstance().FindDrama(drama_id);
    // The outputs stay untouched for an unknown drama, so callers have to look at the result
    // first.
    if (!watched) return false;
    episode_id = watched->episode_id;
    position_ms = watched->position_ms;
    return true;
  }

 private:
  CInterfaceRegistration registration_;
};

CMainInterface* CreateMainWindow(const EditionPages& edition_pages, CPipeServer& pipe_server,
                                 CDownloadQueue& downloads, CPlayService& play) {
  // Create takes the window over, so callers get a borrowed pointer, null when no window could be
  // made.
  auto* window =
      ui::Window::Create(std::make_unique<CMainFrame>(edition_pages, pipe_server, downloads, play),
                         {.title = WString(GetEdition().display_name)});
  if (window) window->CenterWindow();
  return window;
}

CMainFrame::CMainFrame(const EditionPages& edition_pages, CPipeServer& pipe_server,
                       CDownloadQueue& downloads, CPlayService& play)
    : edition_pages_(edition_pages),
      pipe_server_(pipe_server),
      downloads_(downloads),
      play_(play) {}

CMainFrame::~CMainFrame() = default;

std::string CMainFrame::GetWindowClassName() const {
  return EditionName("MainFrame");
}

void CMainFrame::InitWindow() {
  // Has to come first: it finds the page list, which is tested below.
  CChannelHostWindow::InitWindow();
  ui::Control* page_host = nullptr;
  CWindowBox* navigator_box = nullptr;
  if (!page_list() || !Require("page_host", page_host) ||
      !Require("navigator_box", navigator_box)) {
    // Leaves pages_ null while messages can still arrive, which is why HandleMessage and Exit test
    // it.
    Quit();
    return;
  }
  SetIcon("brand/logo.svg");
  SetMinSize(MinSize());
  Resize(OpeningSize());
  top_bar_ = std::make_unique<CTopBar>(*GetRoot(), GetHWND(), CTopBar::Place::kMainWindow);
  navigator_ = std::make_unique<CNavigatorList>(*GetRoot());
  CreateBannerWindows(*navigator_box);
  CPageSwitcher::Delegate& delegate = *this;
  pages_ =
      std::make_unique<CPageSwitcher>(delegate, *page_host, connection_.index(), edition_pages_);

  CAccountModel::GetInstance().Subscribe(
      nbase::Bind(&CMainFrame::OnAccountChangedForMessages, this));
  CEventHub::GetInstance().Subscribe(
      AppEvent::kPlayerKernelInited,
      nbase::Bind(&CMainFrame::OnPlayerKernelInitializedEvent, this));
  // Made after the subscription above, so that a kernel event raised while the window is being
  // made is not missed.
  CreatePlayerWindow();
  ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CMainFrame::ShowLoadingWindow, this),
                                 kLoadingWindowDelay);
}

std::unique_ptr<ui::Control> CMainFrame::CreateControl(std::string_view element) {
  auto control = CreateWindowBox(element);
  // The move has to be written out: inside a conditional expression a local is not moved by
  // itself, and a unique_ptr cannot be copied.
  return control ? std::move(control) : CreateBannerPart(element);
}

void CMainFrame::ShowLoadingWindow() {
  // A kernel that was ready within the delay has set sign_in_ already; the loading window would
  // then open after the main window.
  if (!exiting_ && !sign_in_) loading_window_ = CAppLoadingWindow::Open();
}

// It starts hidden and lasts until the client ends.
void CMainFrame::CreatePlayerWindow() {
  // The leading colons pick the free function; without them the name would find this method.
  if (!::CreatePlayerWindow(WString(GetEdition().display_name), play_)) Quit();
}

void CMainFrame::OnPlayerKernelInitializedEvent() {
  // sign_in_ marks that this has run, so a second event does nothing, and neither does a kernel
  // that comes up after Exit has begun.
  if (exiting_ || sign_in_) return;
  sign_in_ = MakeSignIn(*this);
  history_ = std::make_unique<CDramaHistory>();
  download_tabs_ = MakeDownloadTabs(downloads_);
  registration_.Register<CMainInterface>(this);
  // Made now, so that it uploads the history, keeps the download queue and offers the history's
  // windows before anybody opens it.
  pages_->GetPageWindow({kPagePersonalCenter});
  StartShellParts();
  // Follows StartShellParts because DoHandleIPCMessage uses uninstall_ without a test: the parts
  // have to exist before a command can come in.
  ThreadManager::PostTask(kThreadPipeServer, [this] { StartPipeServer(); });

  // The page is chosen before the window is shown, so that it does not open blank, and the loading
  // window goes only when this one is up.
  pages_->Show({kPageLoading});
  Show(ui::Activation::kTakeFocus);
  ui::DestroyWindow(loading_window_);
  connection_.Connect();

  analytics::ReportAppStart();
  PrefetchPartnerDeviceId();
  ThreadManager::PostDelayedTask(kThreadUi, AssumeQuickPlayerStart, kStartCostWait);
}

void CMainFrame::StartShellParts() {
  tray_ = std::make_unique<CTray>(*this);
  web_ = std::make_unique<CWebWindowHost>(*this, *this);
  self_update_ = std::make_unique<CSelfUpdate>(*this, [this] { return GetVisibleWebWindow(); });
  uninstall_ = std::make_unique<installer::CUninstallFollowUp>();
}

void CMainFrame::StopShellParts() {
  // The reverse of StartShellParts. self_update_ asks for the web window through its callback, so
  // it goes before web_.
  uninstall_.reset();
  self_update_.reset();
  web_.reset();
  tray_.reset();
}

void CMainFrame::StartPipeServer() {
  const bool served = pipe_server_.Init();
  LOG_IF(ERROR, !served) << "CMainFrame::StartPipeServer init pipe server failed.";
}

void CMainFrame::Exit() {
  // Sets the flag and reads its former value in one step, so a second call returns here, even one
  // that the steps below bring about.
  if (std::exchange(exiting_, true)) return;
  LOG(INFO) << "CMainFrame::Exit exiting.";
  downloads_.Close();
  StopShellParts();
  Hide();
  if (pages_) HideChannel();
  // The handles are collected first and destroyed afterwards, since destroying a window may change
  // the set that the loop walks.
  std::vector<HWND> owned;
  for (const ui::Window* window : GetAll()) {
    if (window->GetParent() == GetHWND() && window->GetKind() != ui::WindowKind::kChild) {
      owned.push_back(window->GetHWND());
    }
  }
  for (const HWND window : owned) ui::DestroyWindow(window);

  // With the engine started, the ending is handed to the play service; Quit is called directly
  // only when there is no engine to stop.
  if (play_.GetPlayModel().engine_started()) {
    play_.StopAndQuit();
  } else {
    Quit();
  }
}

void CMainFrame::Quit() {
  pipe_server_.Stop();
  // Posted, not called: InitWindow can get here too and must return first. Inside the task,
  // Current() is the UI thread's loop.
  ThreadManager::PostTask(kThreadUi, [] { nbase::MessageLoop::Current()->Quit(); });
}

void CMainFrame::HideToTray() {
  // Without a tray icon, nothing could bring the window back.
  if (!tray_ || !tray_->IsShown()) return Exit();
  Hide();
}

void CMainFrame::ShowAndActivate() {
  if (exiting_) return;
  // Read before BringToFront, after which the window may be visible. kMainRestored is for a return
  // from hiding, not for a mere change of focus.
  const bool was_hidden = !IsVisible();
  BringToFront();
  ui::SetForegroundWindow(GetHWND());
  if (was_hidden) CEventHub::GetInstance().Notify(AppEvent::kMainRestored);
}

void CMainFrame::EnableMainWindow(bool enable) {
  enable ? EnableAfterModal() : DisableForModal();
}

void CMainFrame::EnableAfterModal() {
  CModalParentWindow::EnableAfterModal();
  // A visible web window goes before the main one, and a main window that is hidden in the tray is
  // not activated.
  if (const HWND web_window = GetVisibleWebWindow()) {
    ui::SetForegroundWindow(web_window);
  } else if (IsVisible()) {
    ui::SetForegroundWindow(GetHWND());
  }
}

HWND CMainFrame::GetVisibleWebWindow() const {
  return web_ ? web_->GetVisibleWindow() : nullptr;
}

void CMainFrame::HideObscureCover() {
  cover_.Hide();
  // Null until the kernel is up, and again once Exit has run.
  if (self_update_) self_update_->OnCoverHidden();
}

LRESULT CMainFrame::HandleMessage(const ui::Message& message) {
  // Null at first: InitWindow itself resizes the window before pages_ is made, and that already
  // sends messages through here.
  CMainPage* page = pages_ ? pages_->GetCurrentPage() : nullptr;
  switch (message.id) {
    case WM_CLOSE:
      HideToTray();
      // Windows' default answer to WM_CLOSE destroys the window, so the message must not reach the
      // base class.
      return 0;
    case WM_WINDOWPOSCHANGED:
      if (page) page->OnMainWindowMoved();
      if (banner_) {
        for (CTopBar* bar : GetTopBars()) bar->OnMainWindowMoved();
      }
      // Passed on, because the default handling of this message is what sends WM_SIZE, on which
      // OnSize relies.
      break;
    case WM_ACTIVATE:
      if (page) page->OnMainWindowActivated(message.wparam == WA_ACTIVE);
      break;
    case UWM_TOPBAR_EVENT:
      OnTopBarEvent(message);
      return 0;
    case UWM_CHANNEL_PAGE_RETRY:
      connection_.Connect();
      return 0;
  }
  return WindowImplBase::HandleMessage(message);
}

void CMainFrame::OnSize(SizeType type, ui::Size) {
  // Minimising leaves the buttons as they were, ready for when the window comes back.
  if (!banner_ || type == SIZE_MINIMIZED) return;
  for (CTopBar* bar : GetTopBars()) bar->UpdateMaxRestoreButtons(type != SIZE_MAXIMIZED);
}

bool CMainFrame::HandleIPCMessage(const std::string& text) {
  LOG(INFO) << "CMainFrame::HandleIPCMessage ipc message " << text;
  // Only posts, so it can be called from another thread. The true says that the message was taken,
  // not that it was carried out.
  ThreadManager::PostTask(kThreadUi, nbase::Bind(&CMainFrame::DoHandleIPCMessage, this, text));
  return true;
}

void CMainFrame::DoHandleIPCMessage(const std::string& text) {
  const auto [command, parameter] = ipc::parse(text);
  LOG(INFO) << "CMainFrame::DoHandleIPCMessage ipc message " << command << ":" << parameter;
  // Tested here and not when posting, because Exit may run between the two, and it resets
  // uninstall_.
  if (exiting_) return;
  if (command == ipc::kCommandOpen) {
    ShowAndActivate();
  } else if (command == ipc::kCommandUninstallGift) {
    uninstall_->OnUninstallerRequest();
  } else if (command == ipc::kCommandPlay) {
    // A play command that comes before the engine has started is dropped, not kept for later.
    if (play_.GetPlayModel().engine_started()) {
      play_.PlayLocalEpisode(utility::string::s2ws(parameter));
    }
  }
}
