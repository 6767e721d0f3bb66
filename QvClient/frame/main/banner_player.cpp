/*
 * Decides when a banner video may run and keeps the page's banner and the cover in step with it. A
 * selected item stops the current video and is handed to the page banner with the verdict of
 * IsVideoWelcome. The clip player reports picture, progress and end through the delegate calls. An
 * episode that becomes active and a popup that appears both go through the same Stop.
 */
#include "QvClient/frame/main/banner_player.h"

#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/main/banner_cover_window.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/catalogue/banner_box.h"

namespace {

constexpr char kBannerShape[] = "5:2";
// A machine that takes longer to start an episode is spared the banner's videos.
constexpr int kMaxStartCostMs = 2500;
constexpr int kSoundButtonsAfterMs = 300;

bool IsAtRest(PlayState state) {
  using enum PlayState;
  return state == kIdle || state == kPaused || state == kEnded || state == kStopped ||
         state == kClosed;
}

}  // namespace

CBannerPlayer::CBannerPlayer(ui::Window& surface, CBannerPlayerCoverWindow& cover,
                             CBannerBox& page_banner, const ui::Control& navigator_box)
    : cover_(&cover),
      page_banner_(page_banner),
      navigator_box_(navigator_box),
      clip_(surface, kThreadBannerPlayer, *this, kBannerShape) {
  registration_.Register<CBannerPlayerInterface>(this);
  CEventHub::GetInstance().Subscribe(AppEvent::kPlayState,
                                     nbase::Bind(&CBannerPlayer::OnEpisodeState, this));
}

void CBannerPlayer::Stop() {
  // Comes before the busy test, as a video that is still about to start may not count as busy yet.
  page_banner_.CancelBannerVideo();
  if (!IsBusy()) return;
  clip_.Stop();
  OnClipEnded();
}

bool CBannerPlayer::HitTest(ui::Point screen_point) const {
  // While the popup is visible every point counts as a hit, so the cover tries to pass on each
  // left click it gets.
  return !CanPlay() || navigator_box_.GetScreenRect().Contains(screen_point);
}

void CBannerPlayer::OnBannerSelected(const channel::BannerAlbumStruct& banner) {
  Stop();
  page_banner_.SetCurrentBanner(banner, IsVideoWelcome());
}

bool CBannerPlayer::IsVideoWelcome() const {
  if (!cover_ || !cover_->IsOnScreen()) return false;
  if (CQvClientEnvManager::GetInstance().GetPlayerStartCost() > kMaxStartCostMs) return false;
  const CPlayerInterface* player = CInterfaceComponent::GetPlayerInterface();
  const CPlayInterface* play = CInterfaceComponent::GetPlayInterface();
  if (!player || !play || !ui::IsWindowVisible(player->GetWindowHandle())) return true;
  // With the player window visible, less than half of the banner may be scrolled away: at a height
  // of 400, an offset of 199 passes and 200 does not.
  return page_banner_.GetScrollOffset().y < page_banner_.GetHeight() / 2 &&
         IsAtRest(play->GetPlayModel().state());
}

void CBannerPlayer::OnEpisodeState(PlayState state) {
  if (!IsAtRest(state)) Stop();
}

void CBannerPlayer::OnPopupShown(HWND popup) {
  // CanPlay asks for the popup's visibility each time, so no call is needed when it hides.
  popup_ = popup;
  Stop();
}

void CBannerPlayer::OnClipPicture(const std::string& url) {
  page_banner_.OnBannerVideoPlaying(url);
  if (!cover_) return;
  cover_->OnBannerVideoPlaying(url);
  cover_->SetVideoMode(true);
}

void CBannerPlayer::OnClipProgress(int position_ms, int /*length_ms*/) {
  if (cover_) cover_->UpdateVolumeButtons(position_ms >= kSoundButtonsAfterMs, clip_.IsMute());
}

void CBannerPlayer::OnClipEnded() {
  page_banner_.HideWindowBox(/*with_cover=*/false);
  if (!cover_) return;
  cover_->UpdateVolumeButtons(false, true);
  cover_->SetVideoMode(false);
  cover_->RestoreBannerPoster();
}
