/*
 * Runs one thumbnail of a banner strip: its texts, its poster and its chosen look. SetBannerData
 * stores the item, and a later SetPos loads the poster once the thumbnail is in view. The pointer
 * selects the thumbnail, which tells the listener, and stops the window's carousel timer until it
 * leaves; a click opens the item.
 */
#include "QvClient/ui/catalogue/banner_album_box.h"

#include "QvClient/main/analytics/analytics.h"
#include "QvClient/ui/catalogue/banner_click.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

ui::Size GetBannerThumbnailSize() {
  return {ui::GetClassFigure("banner_thumbnail", "width"),
          ui::GetClassFigure("banner_thumbnail", "height")};
}

bool CBannerAlbumBox::InitBox() {
  SetFixedSize(GetBannerThumbnailSize());
  return LoadSkin() && Require("poster", poster_) && Require("title", title_) &&
         Require("root", root_);
}

bool CBannerAlbumBox::BindEvents() {
  // Listens on the root for bubbled clicks, so that one handler also serves clicks on the buttons
  // inside it.
  root_->Attach(ui::EventType::kBubbledClick, nbase::Bind(&CBannerAlbumBox::OnBannerClicked, this));
  root_->Attach(ui::EventType::kMouseEnter, nbase::Bind(&CBannerAlbumBox::OnMouseEnter, this));
  root_->Attach(ui::EventType::kMouseLeave, nbase::Bind(&CBannerAlbumBox::OnMouseLeave, this));
  return true;
}

void CBannerAlbumBox::SetBannerData(const channel::BannerAlbumStruct& banner) {
  if (!IsInitialized()) return;
  banner_ = banner;
  title_->SetText(banner.title);
}

void CBannerAlbumBox::Reset() {
  // Cancelled first, so that a late download cannot put the old poster on a thumbnail that has
  // been emptied.
  poster_request_.Cancel();
  SetBannerData({});
  if (IsInitialized()) poster_->SetBkImage({});
}

void CBannerAlbumBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  // An empty background image stands for a poster not loaded yet, which is why Reset clears it:
  // the next layout in view then loads again.
  if (IsInView() && IsInitialized() && poster_->GetBkImage().empty()) HandlePosterImage();
}

void CBannerAlbumBox::HandlePosterImage() {
  const std::string& url = banner_.cover;
  // Scaling would make a still of it.
  const bool is_animated = url.ends_with(".gif") || url.ends_with(".GIF");
  // The cache path is made from the plain address, whether or not the size suffix was added for
  // the download.
  poster_request_.Load(is_animated ? url : url + kPosterW200, GetAlbumCachePath(url, "minialbum"),
                       [this](const WString& path) {
                         poster_->SetBkImage(ui::MakeImageText(path, {.cover = true}));
                       });
}

void CBannerAlbumBox::Select(bool silent) {
  if (!IsInitialized()) return;
  poster_->SetAttribute("class", "banner_thumb_poster_chosen");
  title_->SetAttribute("class", "banner_thumb_title_chosen");
  root_->SetAttribute("class", "banner_thumb_chosen");

  // Comes before the check of `silent`, so a silent selection is reported as an exposure too.
  if (!IsExposureReported()) {
    SetExposureReported(true);
    const PlaySource& source = GetPlaySource();
    analytics::ReportContentExposureFromSection(
        nbase::WideToUtf8(banner_.title), std::to_string(banner_.id), source.page, source.group,
        source.section, kBannerContent, source.channel);
  }
  if (!silent && listener_) listener_->OnBannerSelected(banner_);
}

void CBannerAlbumBox::Unselect() {
  if (!IsInitialized()) return;
  poster_->SetAttribute("class", "banner_thumb_poster");
  title_->SetAttribute("class", "banner_thumb_title");
  root_->SetAttribute("class", "banner_thumb");
}

void CBannerAlbumBox::OnBannerClicked() {
  OpenBanner(banner_, GetPlaySource());
}

void CBannerAlbumBox::OnMouseEnter() {
  Select(/*silent=*/false);
  if (ui::Window* window = GetWindow()) window->KillTimer(kCarouselTimer);
}

// Starts a full period anew. The thumbnail stays selected, since leaving it does not call
// Unselect.
void CBannerAlbumBox::OnMouseLeave() {
  if (ui::Window* window = GetWindow()) window->SetTimer(kCarouselTimer, kCarouselPeriod);
}
