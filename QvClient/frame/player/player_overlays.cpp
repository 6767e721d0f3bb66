/*
 * Keeps track of which overlay is due and makes the player's windows agree with it. Show and Hide
 * only set current_, and Refresh does the work: it picks or makes the window, hosts it through the
 * layout in place of the picture, and adjusts the title and the cover. As current_ outlives a stay
 * in the small window, a Refresh afterwards brings the overlay back.
 */
#include "QvClient/frame/player/player_overlays.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/cover/retry_window.h"
#include "QvClient/frame/player/cover/try_watch_end_window.h"
#include "QvClient/frame/shell/message_box.h"
#include "platform/kit/label.h"

void CPlayerOverlays::Show(PlayerOverlay overlay) {
  current_ = overlay;
  Refresh();
}

void CPlayerOverlays::Hide() {
  ui::DestroyWindow(notice_);
  Show(PlayerOverlay::kNone);
}

void CPlayerOverlays::Refresh() {
  // Goes by current_ and not by the hosted window, so the cover learns of the failure in the small
  // window too.
  views_.cover->OnPlaybackFailed(current_ != PlayerOverlay::kNone);
  ui::Window* overlay = layout_.IsSmall() ? nullptr : PrepareWindow();
  // `overlay` is tested first because two null pointers would compare equal.
  const bool is_member_end = overlay && overlay == member_end_.get();
  // The window's own buttons are above the side panel.
  if (is_member_end || (overlay && overlay == login_end_.get())) layout_.ShowSidePanel(true);
  layout_.HostOverlay(overlay ? overlay->GetHWND() : nullptr);
  // The overlay covers the cover's caption; the drama's title stays above it.
  views_.media_title->SetVisible(overlay != nullptr);
  // The cover gives way only to the member window, a child of the player window; the other
  // overlays belong to the cover itself. It must not appear while the player window is hidden.
  views_.cover->SetVisible(!is_member_end && views_.window->IsVisible());
}

ui::Window* CPlayerOverlays::PrepareWindow() {
  switch (current_) {
    case PlayerOverlay::kNone:
      return nullptr;
    case PlayerOverlay::kNetworkError:
    case PlayerOverlay::kLoadFailed:
      return PrepareRetryWindow();
    case PlayerOverlay::kMemberTryWatchEnd:
      // The pointer is weak: a window that is gone reads as null and is made again here.
      if (!member_end_) {
        member_end_ = ui::Window::Create(
            std::make_unique<CPlayerTryWatchEndWindow>(TryWatchEndKind::kMember, controls_),
            {ui::WindowKind::kChild, views_.window->GetHWND(),
             EditionName(u"PlayerTryWatchEndWindow")});
      }
      // The window is kept between uses, and the user's rights may have changed since the last
      // one.
      if (member_end_) member_end_->Refresh();
      return member_end_.get();
    case PlayerOverlay::kLoginTryWatchEnd:
      if (!login_end_) {
        login_end_ = ui::Window::Create(
            std::make_unique<CPlayerTryWatchEndWindow>(TryWatchEndKind::kLogin, controls_),
            {ui::WindowKind::kCover, views_.cover->GetHWND(),
             EditionName(u"PlayerLoginTryWatchEndWindow")});
      }
      return login_end_.get();
  }
  return nullptr;
}

ui::Window* CPlayerOverlays::PrepareRetryWindow() {
  // One window serves both faults, so a kept one is switched to the present kind below.
  const auto kind =
      current_ == PlayerOverlay::kNetworkError ? RetryKind::kNoNetwork : RetryKind::kLoadFailed;
  if (!retry_) {
    retry_ = ui::Window::Create(
        std::make_unique<CPlayerRetryWindow>(kind, controls_),
        {ui::WindowKind::kCover, views_.cover->GetHWND(), EditionName(u"PlayerRetryWindow")});
  }
  if (retry_) retry_->SetKind(kind);
  return retry_.get();
}

void CPlayerOverlays::SetEnabled(bool enabled) {
  if (retry_) retry_->SetEnabled(enabled);
  if (member_end_) member_end_->SetEnabled(enabled);
  if (login_end_) login_end_->SetEnabled(enabled);
}

void CPlayerOverlays::ShowNoResourceNotice() {
  ui::DestroyWindow(notice_);
  const HWND owner = views_.cover->GetHWND();
  auto* box =
      ui::Window::Create(std::make_unique<CMessageBoxWindow>(CMessageBoxWindow::Content{
                             CMessageBoxWindow::Kind::kNotice, u"该片暂无播放资源", u"我知道了"}),
                         {ui::WindowKind::kPopup, owner, EditionName(u"MsgBoxWindow")});
  if (!box) return;
  // The nested loop can run code that replaces notice_ or destroys this object. After RunModal
  // only the local handle is used, never a member.
  const HWND handle = notice_ = box->GetHWND();
  box->CenterWindow();
  box->RunModal(owner);
  ui::DestroyWindow(handle);
}
