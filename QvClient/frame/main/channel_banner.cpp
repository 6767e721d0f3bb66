/*
 * Puts the right banner into the page's list and keeps it, the two top bars and the carousel in
 * line with scrolling, resizing and window state. Load chooses the banner; Update then works out
 * whether it is in view, and from that PlaceCover swaps the bars and SetRunning starts or stops
 * the movement. The page banner steps by the cover's timer, the VIP banner by one on the main
 * window, whose messages come through FilterMessage. The shared state is listed_, the banner in
 * the list, and running_, the one that moves.
 */
#include "QvClient/frame/main/channel_banner.h"

#include <utility>

#include "QvClient/frame/main/banner_cover_window.h"
#include "QvClient/frame/main/banner_player.h"
#include "QvClient/frame/main/top_bar.h"
#include "QvClient/ui/catalogue/vip_banner_box.h"
#include "QvClient/ui/video/anchor_window.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"

namespace {

constexpr char kVipChannel[] = "CHANNEL_VIP";
constexpr char kSourcePage[] = "首页";
// The first wait after the page banner starts running; the cover's OnTimer then goes on at its own
// pace.
constexpr std::chrono::seconds kFirstCarouselStep{10};

}  // namespace

CChannelBanner::CChannelBanner(ui::ListBox& list, CTopBar& main_bar,
                               const ui::Control& navigator_box)
    : main_window_(*list.GetWindow()),
      list_(list),
      main_bar_(main_bar),
      page_banner_(std::make_unique<CBannerBox>(CBannerBox::BoxType::kPageBanner)),
      vip_banner_(std::make_unique<CVIPBannerBox>()) {
  const HWND owner = main_window_.GetHWND();
  auto* surface = CPlayerAnchorWindow::Create(owner, u"QvClientBannerPlayerAnchorWindow");
  cover_ = ui::Window::Create(
      std::make_unique<CBannerPlayerCoverWindow>(),
      {.kind = ui::WindowKind::kCover, .parent = owner, .title = u"BannerPlayerCoverWindow"});
  // Without both windows there is no player, and Load then leaves ordinary channels without a
  // banner.
  if (surface && cover_) {
    page_banner_->SetHostedWindow(surface->GetHWND());
    player_ = std::make_unique<CBannerPlayer>(*surface, *cover(), *page_banner_, navigator_box);
  }

  const auto update = nbase::Bind(&CChannelBanner::Update, this);
  list_.Attach(ui::EventType::kScrollChange, update);
  list_.Attach(ui::EventType::kResize, update);
  main_window_.AddMessageFilter(this);
}

CChannelBanner::~CChannelBanner() = default;

void CChannelBanner::Load(const channel::ChannelNavigatorStruct& entry,
                          const channel::BannerListStruct& banners) {
  listed_ = nullptr;
  // Forgets the running banner, or Update could find the same one again and neither stop its video
  // nor restart the first wait.
  SetRunning(nullptr);
  const std::string channel_name = nbase::WideToUtf8(entry.name);
  if (!banners.IsEmpty() && entry.target == kVipChannel) {
    AddToList(*vip_banner_, channel_name);
    vip_banner_->SetBannerData(banners);
    vip_banner_->ShowNextBanner();
  } else if (!banners.IsEmpty() && player_) {
    AddToList(*page_banner_, channel_name);
    // The items go to the cover, which builds a box of its own for them.
    if (cover_) cover_->LoadBannerData(channel_name, banners);
  }
  list_.SetMargin({.top = listed_ ? 0 : CTopBar::GetHeight()});
  if (listed_) main_window_.UpdateLayout();
  Update();
}

void CChannelBanner::AddToList(CBannerBox& banner, const std::string& channel_name) {
  banner.Reset();
  banner.SetSourcePage(kSourcePage);
  banner.SetSourceChannel(channel_name);
  list_.AddUnowned(&banner);
  listed_ = &banner;
}

void CChannelBanner::Update() {
  const int scrolled = list_.GetScrollPos().y;
  // With a bar of 60 and a banner of 400, it is in view at a scroll of 339 and out at 340, where
  // what is left is no taller than the bar.
  const bool in_view =
      listed_ && list_.IsVisible() &&
      listed_->GetContentHeight(list_.GetWidth()) - scrolled > CTopBar::GetHeight();
  // Over the theme's distance of scrolling the top bar turns opaque, ahead of the texts that pass
  // beneath it.
  const double backdrop =
      in_view ? std::min(1.0, scrolled / ui::GetClassNumber("top_bar_fade", "distance")) : 1;
  // With a distance of 200, a scroll of 50 gives 0.25; without a banner in view the value is 1,
  // fully opaque.
  main_bar_.SetBackdrop(backdrop);
  if (cover_) cover_->top_bar().SetBackdrop(backdrop);

  PlaceCover(in_view && listed_ == page_banner_.get(), scrolled);
  SetRunning(in_view && main_window_.IsVisible() && !main_window_.IsMinimized() ? listed_
                                                                                : nullptr);
}

// The cover's bar stays at the top of the window: the cover gets lower instead of scrolling away.
void CChannelBanner::PlaceCover(bool in_view, int scrolled) {
  if (!cover_) return;
  // Done ahead of the return below, because the margin follows the scroll even while the
  // visibility stays the same.
  page_banner_->SetCoverWindow(in_view ? cover_->GetHWND() : nullptr, {}, {.top = scrolled});
  if (cover_->IsVisible() == in_view) return;

  // To the user the two bars are one, and the keyboard goes along with the text: were it left in
  // the box that hides, what the user types next, Enter too, would be lost.
  CTopBar& leaving = in_view ? main_bar_ : cover_->top_bar();
  CTopBar& coming = in_view ? cover_->top_bar() : main_bar_;
  // Read before the swap, since hiding a bar can take the focus away from its search box.
  const bool typing = leaving.HasSearchFocus();
  coming.SetSearchText(leaving.GetSearchText(), SearchSource::kPageSwitch);
  leaving.HideSearchDropDowns();
  cover_->SetVisible(in_view);
  main_bar_.SetVisible(!in_view);
  if (typing) coming.FocusSearch();
  if (in_view) cover_->RefreshBannerPoster();
}

void CChannelBanner::SetRunning(CBannerBox* banner) {
  if (std::exchange(running_, banner) == banner) return;
  // Must come before the timer call: stopping a busy clip restores the poster, which starts the
  // cover's timer again.
  if (player_) player_->Stop();
  if (cover_) cover_->SetCarouselTimer(banner == page_banner_.get(), kFirstCarouselStep);
  if (banner == vip_banner_.get()) {
    main_window_.SetTimer(kCarouselTimer, kVipCarouselPeriod);
  } else {
    main_window_.KillTimer(kCarouselTimer);
  }
}

void CChannelBanner::OnPopupShown(HWND popup) {
  if (player_) player_->OnPopupShown(popup);
}

std::optional<LRESULT> CChannelBanner::FilterMessage(const ui::Message& message) {
  switch (message.id) {
    case WM_SHOWWINDOW:
    case WM_SIZE:
      Update();
      break;
    case WM_TIMER:
      if (message.wparam != kCarouselTimer) break;
      if (running_ == vip_banner_.get()) {
        vip_banner_->ShowNextBanner();
      } else {
        main_window_.KillTimer(kCarouselTimer);  // A dot started it as its page went away.
      }
      return 0;
    case UWM_BANNER_SELECTED:
      if (const auto* banner = message.GetPayload<channel::BannerAlbumStruct>();
          banner && player_) {
        player_->OnBannerSelected(*banner);
      }
      return 0;
  }
  // An empty answer leaves the message to the window, while the 0 returned above ends it here.
  return std::nullopt;
}
