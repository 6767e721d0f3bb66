/*
 * Turns a choice in the thumbnail strip into the poster, texts and video of the banner.
 * SetBannerData fills the strip, and its answer in OnBannerSelected sets current_, from which the
 * poster, the texts, the video link and the click target are all read. Poster and video take
 * turns: a new choice drops the pending video and loads the poster, and the poster is emptied once
 * the current banner's video is reported as playing. Loads and delayed starts may finish late, so
 * they are cancelled wherever they would disturb the newer state.
 */
#include "QvClient/ui/catalogue/banner_box.h"

#include <glog/logging.h>

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/banner_player_interface.h"
#include "QvClient/ui/catalogue/banner_album_card_box.h"
#include "QvClient/ui/catalogue/banner_click.h"
#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/catalogue/vip_info_card_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "utility/file_system.h"

namespace {

using utility::fs::FileSystem;

// The pointer may be only passing over a thumbnail.
constexpr nbase::Milliseconds kVideoDelay{500};

// The title grows with the picture, in the steps that the theme has classes for: a step of its
// size for each stretch of the banner's width, between the least and the largest size.
std::string TitleClass(int banner_width) {
  const auto figure = [](std::string_view name) {
    return ui::GetClassFigure("cover_banner_titles", name);
  };
  // The integer division comes first, so the size moves in whole steps: with 100 of width per step
  // and a step of 4, a width of 1250 gives 12 * 4 = 48. The theme's widthperstep must not be 0,
  // and least must not exceed largest, as std::clamp demands.
  const int size = banner_width / figure("widthperstep") * figure("step");
  return "cover_banner_title_" +
         std::to_string(std::clamp(size, figure("least"), figure("largest")));
}

}  // namespace

std::unique_ptr<ui::Control> CreateBannerPart(std::string_view element) {
  if (element == "BannerListBox") return std::make_unique<CHBannerAlbumCardBox>();
  if (element == "VIPInfoCard") return std::make_unique<CVIPInfoCardBox>();
  return nullptr;
}

bool CBannerBox::InitBox() {
  const bool complete = LoadSkin() && Require("banner_bk", background_) &&
                        Require("main_banner_list", strip_) && Require("banner_btn", button_);
  if (!complete) return false;
  // Where the skin has them, the banner names its drama and offers to play it.
  play_ = Find<ui::Button>("play");
  title_ = Find<ui::Label>("title");

  strip_->SetBannerListener(this);
  if (GetBoxType() == BoxType::kPageBanner) {
    SetFixedHeight(ui::kAuto);
    // A page banner shows no picture of its own; RestoreBannerPoster returns early for this type
    // too.
    background_->SetVisible(false);
  }
  return true;
}

bool CBannerBox::BindEvents() {
  button_->AttachClick(nbase::Bind(&CBannerBox::OnBannerClicked, this));
  if (play_) play_->AttachClick(nbase::Bind(&CBannerBox::OnBannerClicked, this));
  return true;
}

int CBannerBox::GetContentHeight(int width) const {
  return static_cast<int>(width / ui::GetClassNumber("cover_banner", "ratio"));
}

void CBannerBox::SetPos(const ui::Rect& rect) {
  // With a ratio of 2.5, a cover banner given the range 0 to 300 at a width of 1000 is laid out
  // from -100 to 300, so it keeps its full height of 400.
  ui::Rect whole = rect;
  if (GetBoxType() == BoxType::kCoverBanner) {
    // The window gets lower as the page scrolls. What has scrolled away lies above its top edge, so
    // the poster is cut there without being decoded anew.
    whole.top = rect.bottom - GetContentHeight(rect.Width());
    if (IsInitialized() && title_) title_->SetAttribute("class", TitleClass(rect.Width()));
  }
  CCustomBaseBox::SetPos(whole);
}

bool CBannerBox::HasBanners(const channel::BannerListStruct& list, std::string_view caller) {
  LOG_IF(ERROR, list.IsEmpty()) << caller << " card data ofcard_data.hot_drama_title_is empty.";
  return !list.IsEmpty();
}

void CBannerBox::SetBannerData(const channel::BannerListStruct& list) {
  if (!IsInitialized() || !HasBanners(list, "CBannerBox::SetBannerData")) return;
  // The labels go to the strip before its data, because the strip hands its own labels on to each
  // thumbnail while SetCardData makes them.
  CopyLabelsTo(*strip_);
  strip_->SetCardData(list);
}

void CBannerBox::ClearItems() {
  // The strip's Reset also empties its title, which its ClearItems would leave. current_ keeps the
  // last banner.
  if (IsInitialized()) strip_->Reset();
}

void CBannerBox::Reset() {
  CancelBannerVideo();
  poster_request_.Cancel();
  CCustomBaseBox::Reset();
}

void CBannerBox::ShowNextBanner() {
  // If the strip has banners, it calls OnBannerSelected before this returns, so current_ is then
  // already the new one.
  if (IsInitialized()) strip_->SelectNextBanner();
}

bool CBannerBox::IsHeld() const {
  return IsInitialized() && strip_ && strip_->IsHot();
}

void CBannerBox::OnBannerSelected(const channel::BannerAlbumStruct& banner) {
  SetCurrentBanner(banner, /*with_video=*/false);
  ShowTexts();
  if (const ui::Window* window = GetWindow()) {
    ui::PostMessage(window->GetHWND(), {.id = UWM_BANNER_SELECTED, .payload = banner});
  }
}

void CBannerBox::SetCurrentBanner(const channel::BannerAlbumStruct& banner, bool with_video) {
  // This comes first: RestoreBannerPoster reads the picture's address from current_, and the
  // delayed start reads the video link from it only when it fires.
  current_ = banner;
  // Of several choices in quick succession only the last one's video starts: with one at 0 ms and
  // another at 300 ms, the first start is dropped and the second is due at 800 ms.
  CancelBannerVideo();
  HideWindowBox(/*with_cover=*/false);
  RestoreBannerPoster();
  if (!with_video) return;
  video_start_.Arm(kVideoDelay, [this] { PlayBannerVideo(); });
}

void CBannerBox::ShowTexts() {
  if (!IsInitialized()) return;
  // A banner that is not a drama hides the play button, but a click on the banner itself still
  // goes to OpenBanner.
  if (play_) play_->SetVisible(IsDramaBanner(current_));
  if (title_) title_->SetText(current_.title);
  if (auto* subtitle = Find<ui::Label>("subtitle")) subtitle->SetText(current_.filmSubtitle);
}

void CBannerBox::RestoreBannerPoster() {
  if (!IsInitialized() || GetBoxType() == BoxType::kPageBanner || current_.imgUrl.empty()) return;
  // The address fetched carries the size suffix, while the cache file is named after the bare
  // address. Another suffix would therefore lead to the same file.
  poster_request_.Load(
      current_.imgUrl + kPosterW2400,
      FileSystem::get_album_cache_dir() + FileSystem::generate_file_name(current_.imgUrl),
      [this](const WString& path) {
        background_->SetBkImage(ui::MakeImageText(path, {.cover = true}));
      });
}

void CBannerBox::RefreshBannerPoster() {
  if (!IsInitialized()) return;
  // An empty image is what OnBannerVideoPlaying leaves behind. A load still under way is then
  // cancelled, or it would bring the poster back over the video.
  if (!background_->GetBkImage().empty()) return RestoreBannerPoster();
  poster_request_.Cancel();
}

void CBannerBox::ShowBannerList(bool show) {
  if (IsInitialized()) strip_->SetVisible(show);
}

void CBannerBox::PlayBannerVideo() {
  CBannerPlayerInterface* player = CInterfaceComponent::GetBannerPlayerInterface();
  if (!player) return;
  // CanPlay is asked only after the player was stopped. If it declines, the poster stays, since
  // only OnBannerVideoPlaying takes it away.
  if (player->IsBusy()) player->Stop();
  if (player->CanPlay()) player->Play(current_.relatedVideo.videoPlayLink);
}

void CBannerBox::OnBannerVideoPlaying(const std::string& url) {
  // A late report about an earlier banner's video does not match the current link and is ignored.
  if (!IsInitialized() || url != current_.relatedVideo.videoPlayLink) return;
  ShowWindowBox(/*with_cover=*/true);
  // The request is cancelled before the image is emptied, or a poster that arrives later would
  // cover the video.
  poster_request_.Cancel();
  background_->SetBkImage({});
}

void CBannerBox::OnBannerClicked() {
  OpenBanner(current_, GetPlaySource());
}
