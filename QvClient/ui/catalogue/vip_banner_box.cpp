#include "QvClient/ui/catalogue/vip_banner_box.h"

#include <glog/logging.h>

#include "QvClient/data/json/reply.h"
#include "QvClient/ui/catalogue/vip_info_card_box.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The banner's figures, the theme's: its width for its height; the sizes up to which the card is
// small and from which it is large; the top bar over the banner, how far the medal stands above
// the card, and the card's right margin.
constexpr char kFigures[] = "vip_banner";

int Figure(std::string_view name) {
  return ui::GetClassFigure(kFigures, name);
}

// The skin's classes of a dot, and of the current banner's.
constexpr char kDot[] = "vip_banner_dot";
constexpr char kCurrentDot[] = "vip_banner_dot_current";

CVIPInfoCardBox::Mode GetCardMode(ui::Size banner) {
  if (banner.height <= Figure("smallheight") || banner.width <= Figure("smallwidth")) {
    return CVIPInfoCardBox::kSmall;
  }
  if (banner.height >= Figure("largeheight") && banner.width >= Figure("largewidth")) {
    return CVIPInfoCardBox::kLarge;
  }
  return CVIPInfoCardBox::kNormal;
}

}  // namespace

bool CVIPBannerBox::InitBox() {
  SetFixedHeight(ui::kAuto);
  return LoadSkin() && Require("banner_bk", background_) && Require("main_banner_list", dots_) &&
         Require("banner_btn", button_) && Require("vip_banner_info_card", card_);
}

bool CVIPBannerBox::BindEvents() {
  button_->AttachClick(nbase::Bind(&CVIPBannerBox::OnPosterClicked, this));
  return true;
}

int CVIPBannerBox::GetContentHeight(int width) const {
  return static_cast<int>(width / ui::GetClassNumber(kFigures, "ratio"));
}

void CVIPBannerBox::SetPos(const ui::Rect& rect) {
  if (IsInitialized()) PlaceCard(rect.GetSize());
  CBannerBox::SetPos(rect);
}

// In the middle of what the top bar leaves free, not counting the medal above the card's edge.
void CVIPBannerBox::PlaceCard(ui::Size banner) {
  const int bar = Figure("barheight");
  if (const int mode = GetCardMode(banner); mode != card_->GetDisplayMode()) {
    card_->SetDisplayMode(mode);
  }
  const int top =
      (banner.height - bar) / 2 + bar - (card_->GetFixedHeight() + Figure("medaloverhang")) / 2;
  card_->SetMargin({.top = top, .right = Figure("cardright")});
}

void CVIPBannerBox::SetBannerData(const channel::BannerListStruct& list) {
  if (!IsInitialized() || !HasBanners(list, "CVIPBannerBox::SetBannerData")) return;
  ClearItems();
  banners_ = list.banners;
  for (int i = 0; i < std::ssize(banners_); ++i) AddDot(i);
  dots_->SetVisible(banners_.size() > 1);
}

void CVIPBannerBox::ClearItems() {
  banners_.clear();
  current_dot_ = -1;
  if (IsInitialized()) dots_->RemoveAll();
}

void CVIPBannerBox::AddDot(int index) {
  auto* dot = dots_->Emplace<ui::Button>();
  dot->SetAttribute("class", kDot);
  dot->Attach(ui::EventType::kMouseEnter, [this, index] {
    SelectDot(index);
    if (ui::Window* window = GetWindow()) window->KillTimer(kCarouselTimer);
  });
  dot->Attach(ui::EventType::kMouseLeave, [this] {
    if (ui::Window* window = GetWindow()) window->SetTimer(kCarouselTimer, kVipCarouselPeriod);
  });
}

void CVIPBannerBox::ShowNextBanner() {
  if (!banners_.empty()) SelectDot((current_dot_ + 1) % static_cast<int>(banners_.size()));
}

void CVIPBannerBox::SelectDot(int index) {
  if (auto* dot = dots_->GetItemAt(current_dot_)) dot->SetAttribute("class", kDot);
  current_dot_ = index;
  dots_->GetItemAt(index)->SetAttribute("class", kCurrentDot);
  OnBannerSelected(banners_[index]);
}

void CVIPBannerBox::OnBannerSelected(const channel::BannerAlbumStruct& banner) {
  if (!banner.imgUrl.empty()) SetCurrentBanner(banner, /*with_video=*/false);
}

void CVIPBannerBox::OnPosterClicked() {
  const std::string link = current().redirectUrl;
  if (HandleJumpUrl(link, {})) {
    LOG(INFO) << "CVIPBannerBox::OnPosterClicked play succeed:" << json_util::Quote(link);
  } else {
    LOG(ERROR) << "CVIPBannerBox::OnPosterClicked play failed:" << json_util::Quote(link);
  }
}
