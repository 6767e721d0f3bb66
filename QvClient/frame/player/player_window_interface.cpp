// CPlayerWindow as CPlayerInterface: the operations of the window itself.

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/download/player_download_window.h"
#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/player_window_parts.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/playback/play_service.h"
#include "QvClient/ui/video/anchor_window.h"
#include "platform/base/thread.h"

// The methods here use parts_ unchecked. That holds because the window is registered as the player
// after its parts are built and unregistered before they are destroyed.
CPlayInterface& CPlayerWindow::play() const {
  return parts_->play;
}

bool CPlayerWindow::SendDanmu(const WString& text, DanmuSent sent) {
  return parts_->cover.danmu().SendDanmu(text, std::move(sent));
}

// Answers true for any level, while the setters below pass on the cover's own answer.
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

// Returns at once; the window is minimised by a later UI task, so the caller can finish its own
// work first.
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
  // False or true is the sidebar's answer, handed on so that the caller learns whether the page
  // was shown.
  return parts_->stage.sidebar().ShowPage(SidebarPage::kSelector);
}

bool CPlayerWindow::ShowSidebarTrailerPage() {
  return parts_->stage.sidebar().ShowPage(SidebarPage::kTrailers);
}

void CPlayerWindow::ShowLogin(HWND parent) {
  // Without a registered login interface the call does nothing. A null parent, which
  // OnFeedbackClick and ShowDownloadWindow pass, puts the login window over the cover.
  if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) {
    login->ShowLoginWindow(parent ? parent : GetPopupParentHandle(), this, ByEdition(true, false));
  }
}

void CPlayerWindow::ShowDownloadWindow() {
  // Downloads are a right of members: a guest is asked to sign in, and any other user gets no
  // picker at all, whichever button asked for it.
  const Account account = CAccountModel::GetInstance().Get();
  // The call ends here after asking for the login; nothing in this method resumes the download
  // afterwards.
  if (!account.IsSignedIn()) return ShowLogin(nullptr);
  if (!account.IsVip()) {
    LOG(INFO) << "CPlayerWindow::ShowDownloadWindow downloads are for vip users only.";
    return;
  }
  // The picker asks for the drama's page itself; a drama whose page failed offers nothing.
  const PlaySession& session = parts_->play.session();
  // Drama ids count from 1 here, so an id of 0 or below ends the call just as a failed page does.
  if (session.page_failed() || session.episode().drama_id < 1) return;
  // The picker gets a pointer to the play service's own session, not a copy, along with the drama
  // and quality being played at this moment.
  CPlayerDownloadWindow::Open(&session, GetPopupParentHandle(), this, session.episode().drama_id,
                              session.episode().quality);
}

void CPlayerWindow::SetHotkeysBlocked(bool blocked) {
  parts_->cover.SetHotkeysBlocked(blocked);
}

HWND CPlayerWindow::GetVideoWindowHandle() const {
  // InitPlayerKernel hands this handle to the engine, so it has to be valid as soon as the parts
  // are built.
  return parts_->stage.surface().GetHWND();
}

HWND CPlayerWindow::GetCoverWindowHandle() const {
  // GetPopupParentHandle and GetHwnd answer this handle too, so changing it moves the parent of
  // pop-ups and dialogs and the window that gets the focus back after them.
  return parts_->cover.GetHWND();
}

HWND CPlayerWindow::GetSidebarWindowHandle() const {
  return parts_->stage.sidebar().GetHWND();
}
