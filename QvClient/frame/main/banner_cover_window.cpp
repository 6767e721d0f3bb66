/*
 * Runs the carousel that lies over the banner video and sorts its input. LoadBannerData builds a
 * new banner box, and from then on a timer or a forced call goes through StepCarousel to the next
 * item. The banner player reports here when a video shows its picture or ends, which switches the
 * thumbnails, the sound buttons and the timer. Clicks that the player claims, the wheel and the
 * news of a selected item go to the parent window.
 */
#include "QvClient/frame/main/banner_cover_window.h"

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/banner_player_interface.h"
#include "QvClient/ui/catalogue/banner_box.h"
#include "QvClient/ui/catalogue/banner_click.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"

namespace {

constexpr char kSourcePage[] = "首页";

}  // namespace

std::string CBannerPlayerCoverWindow::GetWindowClassName() const {
  return EditionName("UpcomingPlayerCoverUI");
}

void CBannerPlayerCoverWindow::InitWindow() {
  // Made before the first return below, since top_bar() dereferences it without a test.
  top_bar_ = std::make_unique<CTopBar>(*GetRoot(), GetParent(), CTopBar::Place::kOverBanner);
  Require("content_box", content_);
  if (!Require("volume_btn", volume_button_) || !Require("mute_btn", mute_button_)) return;
  volume_button_->AttachClick([this] { SetMute(false); });
  mute_button_->AttachClick([this] { SetMute(true); });
}

std::unique_ptr<ui::Control> CBannerPlayerCoverWindow::CreateControl(std::string_view element) {
  return CreateBannerPart(element);
}

void CBannerPlayerCoverWindow::LoadBannerData(const std::string& channel_name,
                                              const channel::BannerListStruct& banners) {
  if (!content_) return;
  content_->RemoveAll();
  banner_ = content_->Emplace<CBannerBox>(CBannerBox::BoxType::kCoverBanner);
  banner_->SetSourcePage(kSourcePage);
  banner_->SetPlaySource({kSourcePage, kBannerContent, kBannerContent, channel_name});
  banner_->SetBannerData(banners);
  UpdateBannerList();
  // Posted, so the caller can first make the window visible: StepCarousel does nothing while it is
  // hidden. The weak callback belongs to the box, so a step meant for a box since replaced is
  // dropped.
  nbase::ThreadManager::PostTask(kThreadUi,
                                 banner_->ToWeakCallback([this] { StepCarousel(true); }));
}

void CBannerPlayerCoverWindow::SetCarouselTimer(bool on, std::chrono::milliseconds period) {
  if (!on) return KillTimer(kCarouselTimer);
  // A zero or negative period, as the default argument is, means the carousel's own pace.
  SetTimer(kCarouselTimer, period.count() > 0 ? period : kCarouselPeriod);
}

void CBannerPlayerCoverWindow::OnTimer(WPARAM id) {
  if (id != kCarouselTimer) return;
  // The end of a video starts the timer whether the pointer holds the carousel or not.
  if (banner_ && !banner_->IsHeld()) StepCarousel(false);
  // Sets the next wait even when the step was skipped, now at the usual pace; off screen it ends
  // the timer instead.
  SetCarouselTimer(IsOnScreen());
}

void CBannerPlayerCoverWindow::StepCarousel(bool forced) {
  if (!banner_ || !IsVisible()) return;
  if (auto* player = CInterfaceComponent::GetBannerPlayerInterface(); player && player->IsBusy()) {
    if (!forced) return;
    // Stop also runs the end of the clip, which puts the poster back and restarts the timer,
    // before the next item shows.
    player->Stop();
  }
  banner_->ShowNextBanner();
}

void CBannerPlayerCoverWindow::OnBannerVideoPlaying(const std::string& url) {
  if (banner_) banner_->OnBannerVideoPlaying(url);
}

void CBannerPlayerCoverWindow::RestoreBannerPoster() {
  if (!banner_) return;
  banner_->RestoreBannerPoster();
  SetCarouselTimer(true);
}

void CBannerPlayerCoverWindow::RefreshBannerPoster() {
  if (!banner_) return;
  banner_->RefreshBannerPoster();
  Invalidate();
}

void CBannerPlayerCoverWindow::SetVideoMode(bool on) {
  video_mode_ = on;
  UpdateBannerList();
}

void CBannerPlayerCoverWindow::SetPointerInside(bool inside) {
  if (std::exchange(pointer_inside_, inside) != inside) UpdateBannerList();
}

// The thumbnails are how another item is chosen, so they must come back when the user goes for
// them.
void CBannerPlayerCoverWindow::UpdateBannerList() {
  if (banner_) banner_->SetVideoMode(video_mode_ && !pointer_inside_);
}

void CBannerPlayerCoverWindow::UpdateVolumeButtons(bool show, bool muted) {
  if (!volume_button_ || !mute_button_) return;
  // At most one of the two shows: the volume button while muted, the mute button while not.
  volume_button_->SetVisible(show && muted);
  mute_button_->SetVisible(show && !muted);
}

void CBannerPlayerCoverWindow::SetMute(bool mute) {
  CBannerPlayerInterface* player = CInterfaceComponent::GetBannerPlayerInterface();
  if (!player) return;
  UpdateVolumeButtons(true, mute);
  player->SetMute(mute);
}

LRESULT CBannerPlayerCoverWindow::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (PassClickToMainWindow(message)) return 0;
      break;
    case WM_MOUSEWHEEL:
    case UWM_BANNER_SELECTED:
      return ui::SendMessage(GetParent(), message);
    case WM_MOUSEMOVE:
      SetPointerInside(true);
      break;
    case WM_MOUSELEAVE:
      // The cursor's real position decides, as a leave message can come while it is still over the
      // window.
      SetPointerInside(ui::IsCursorInWindow(GetHWND()));
      break;
  }
  return WindowImplBase::HandleMessage(message);
}

bool CBannerPlayerCoverWindow::PassClickToMainWindow(const ui::Message& click) const {
  // From cover to screen to parent: with the cover at 300, 200 and the parent's client area at
  // 100, 100, a click at 10, 20 arrives as 210, 120.
  const ui::Point point = ClientToScreen(click.GetPoint());
  const CBannerPlayerInterface* player = CInterfaceComponent::GetBannerPlayerInterface();
  if (!player || !player->HitTest(point)) return false;
  return ui::PostMessage(GetParent(), click.id, click.wparam,
                         ui::PackPoint(ui::ScreenToClient(GetParent(), point)));
}
