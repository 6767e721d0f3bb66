/*
 * Fills a row with one thumbnail for each banner and keeps the title, the selected thumbnail and
 * the listener in step with the current one. SetCardData rebuilds the row; after that a choice
 * comes from a thumbnail through OnBannerSelected, or from the carousel through SelectNextBanner,
 * and both end in MakeCurrent. banners_ and the container's items share one index, so they are
 * filled and emptied together.
 */
#include "QvClient/ui/catalogue/banner_album_card_box.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/ui/catalogue/banner_album_box.h"
#include "platform/kit/theme.h"

namespace {

// The gap between two thumbnails, and the room beside them for a slide button: over the first or
// the last, it would hide the current one whenever the carousel came to it. The theme's.
int Figure(std::string_view name) {
  return ui::GetClassFigure("banner_thumbnail", name);
}

}  // namespace

bool CHBannerAlbumCardBox::InitBox() {
  ui::Control* bottom_gap = nullptr;
  ui::Button* left = nullptr;
  ui::Button* right = nullptr;
  const bool complete = LoadSkin() && Require("hot_drama_title", title_) &&
                        Require("card_container", container_) &&
                        Require("card_bottom_gap", bottom_gap) && Require("left_slide_btn", left) &&
                        Require("right_slide_btn", right);
  if (!complete) return false;
  container_->SetChildMargin(Figure("gap"));
  slider_.Attach(container_, left, right);
  SetFixedHeight(GetBannerThumbnailSize().height);
  return true;
}

void CHBannerAlbumCardBox::SetAttribute(std::string_view name, std::string_view value) {
  // A skin may ask for "mini_image" or "circle_pt"; both are drawn as thumbnails.
  if (name != "mode") CCustomBaseBox::SetAttribute(name, value);
}

void CHBannerAlbumCardBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  // How many thumbnails fit depends on the container's width, so the slider works out its page
  // again after each layout.
  slider_.Update();
}

void CHBannerAlbumCardBox::SetCardData(const channel::BannerListStruct& list) {
  if (!IsInitialized()) return;
  if (list.IsEmpty()) {
    LOG(ERROR)
        << "CHBannerAlbumCardBox::SetCardData card data ofcard_data.hot_drama_title_is empty.";
    return;
  }

  // This also sets current_ to -1, so the next carousel step lands on the first item of the new
  // list.
  ClearItems();
  banners_ = list.banners;
  title_->SetText(list.title);
  for (const channel::BannerAlbumStruct& banner : banners_) AddBannerItem(banner);

  const int count = container_->GetCount();
  // The theme's most, where it names one.
  const int most = ui::GetClassFigure("banner_thumbnails", "most");
  // With ten banners, a most of 6, thumbnails 100 wide, a gap of 10 and an arrow room of 30, the
  // strip gets 6 * 110 - 10 + 60 = 710. The last thumbnail has no gap after it, and the arrow room
  // is added only when some thumbnails do not fit.
  const int shown = most > 0 ? std::min(count, most) : count;
  const int arrow_room = count > shown ? Figure("arrowroom") : 0;
  container_->SetMargin({.left = arrow_room, .right = arrow_room});
  const int gap = Figure("gap");
  SetFixedWidth(shown * (GetBannerThumbnailSize().width + gap) - gap + 2 * arrow_room);
}

void CHBannerAlbumCardBox::AddBannerItem(const channel::BannerAlbumStruct& banner) {
  CBannerAlbumBox* thumbnail = container_->Emplace<CBannerAlbumBox>();
  CopyLabelsTo(*thumbnail);
  thumbnail->SetBannerListener(this);
  thumbnail->SetBannerData(banner);
}

std::vector<CBannerAlbumBox*> CHBannerAlbumCardBox::GetThumbnails() const {
  return container_->GetItems<CBannerAlbumBox>();
}

void CHBannerAlbumCardBox::SelectBanner(const channel::BannerAlbumStruct& banner) {
  if (banners_.empty()) return;
  // The first match wins. A banner that is not in the strip gives -1: the title and the listener
  // still get it, and the next carousel step starts from the first item.
  const auto found = std::ranges::find_if(banners_, std::bind_front(MatchAlbumDramaId, banner));
  MakeCurrent(found == banners_.end() ? -1 : static_cast<int>(found - banners_.begin()), banner);
}

void CHBannerAlbumCardBox::SelectNextBanner() {
  if (banners_.empty()) return;
  // With three banners, -1 leads to 0 and 2 leads back to 0.
  const int next = (current_ + 1) % static_cast<int>(banners_.size());
  GetThumbnails()[next]->Select(/*silent=*/true);
  // Before the first layout the width is 0 and a page would count as one thumbnail, so Reveal
  // would hide all those before this one.
  if (container_->GetWidth() > 0) slider_.Reveal(next);
  MakeCurrent(next, banners_[next]);
}

// Takes a copy: the listener may fill the strip anew.
void CHBannerAlbumCardBox::MakeCurrent(int index, channel::BannerAlbumStruct banner) {
  current_ = index;
  title_->SetText(banner.title.empty() ? banner.name : banner.title);
  for (CBannerAlbumBox* thumbnail : GetThumbnails()) {
    if (thumbnail != container_->GetItemAt(current_)) thumbnail->Unselect();
  }
  // The call comes last because the listener may fill the strip anew, after which the thumbnails
  // gathered above are no longer the strip's.
  if (listener_) listener_->OnBannerSelected(banner);
}

void CHBannerAlbumCardBox::ClearItems() {
  banners_.clear();
  current_ = -1;
  if (!IsInitialized()) return;
  container_->RemoveAll();
  slider_.Rewind();
}

void CHBannerAlbumCardBox::Reset() {
  if (IsInitialized()) title_->SetText({});
  ClearItems();
}
