#include "QvClient/ui/catalogue/album_box.h"

#include "QvClient/ui/catalogue/poster_cache.h"
#include "QvClient/ui/catalogue/tag_chips.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// The card as it was drawn. Its parts keep their share of the height at any other size.
struct CardDesign {
  ui::Size size;
  double poster_ratio;
  int poster_gap;
  int title_height;  // 0 where it does not grow with the card.
  bool can_show_tags;
};

// The theme's figures, which differ by edition.
CardDesign Design() {
  constexpr char kClass[] = "album_card";
  return {.size = {ui::GetClassFigure(kClass, "designwidth"),
                   ui::GetClassFigure(kClass, "designheight")},
          .poster_ratio = ui::GetClassNumber(kClass, "posterratio"),
          .poster_gap = ui::GetClassFigure(kClass, "postergap"),
          .title_height = ui::GetClassFigure(kClass, "titleheight"),
          .can_show_tags = ui::GetClassAttribute(kClass, "tags") == "true"};
}

}  // namespace

bool IsInsideWindow(const ui::Control& control) {
  const ui::Window* window = control.GetWindow();
  return window && control.GetScreenRect().Intersects(window->GetRect());
}

bool CAlbumBox::InitBox() {
  ui::Box* root = LoadContent(GetSkinFile());
  const bool complete = root && Require("poster", poster_) && Require("title", title_) &&
                        Require("desc", desc_) && Require("poster_gap", poster_gap_) &&
                        Require("corner_mark_label", corner_mark_) && InitExtraControls(*root);
  if (!complete) return false;
  if (Design().can_show_tags &&
      !(Require("drama_tag_box", tag_box_) && Require("tag_gap", tag_gap_))) {
    return false;
  }
  SetFixedSize({Design().size.width, GetDesignHeight()});
  return true;
}

bool CAlbumBox::BindEvents() {
  for (ui::Button* button : {poster_, title_}) {
    if (button) button->AttachClick(nbase::Bind(&CAlbumBox::OnClick, this));
  }
  if (poster_) {
    poster_->Attach(ui::EventType::kMouseEnter, nbase::Bind(&CAlbumBox::OnPosterMouseEnter, this));
  }
  return true;
}

// The kit tells a container only when the pointer enters it, and the pointer may have come over
// the card's caption first. A row that answers the pointer answers it over the poster, too.
void CAlbumBox::OnPosterMouseEnter() {
  if (ui::Box* row = GetParent()) row->Emit(ui::EventType::kMouseEnter);
}

int CAlbumBox::GetDesignHeight() const {
  return has_tag_row_ && tag_box_ ? ui::GetClassFigure("album_card_tags", "designheight")
                                  : Design().size.height;
}

void CAlbumBox::SetItemSize(ui::Size size) {
  SetFixedSize(size);
  if (!IsInitialized()) return;

  const CardDesign design = Design();
  const auto share = [&](int length) { return size.height * length / GetDesignHeight(); };
  if (poster_gap_) poster_gap_->SetFixedHeight(share(design.poster_gap));
  if (title_ && design.title_height > 0) title_->SetFixedHeight(share(design.title_height));
  if (tag_gap_) tag_gap_->SetFixedHeight(share(ui::GetClassFigure("album_card_tags", "gap")));
  FillTagRow();

  // In a very small or very large card the poster gives way, or the caption would be cut off.
  const int room = size.height - GetCaptionHeight();
  poster_->SetFixedHeight(std::min(static_cast<int>(size.width * design.poster_ratio), room));
}

int CAlbumBox::GetCaptionHeight() const {
  if (!poster_gap_) return 0;
  int height = ui::GetClassFigure("album_card_tags", "mindescheight");
  for (const ui::Control* part :
       std::initializer_list<ui::Control*>{poster_gap_, tag_box_, tag_gap_, title_}) {
    if (part && part->IsVisible()) height += part->GetFixedHeight();
  }
  return height;
}

void CAlbumBox::SetAlbumData(const channel::AlbumStruct& album) {
  if (!IsInitialized() || !title_ || !desc_) return;
  StoreAlbum(album);
  title_->SetText(album.title);
  desc_->SetText(album.subTitle);
  const bool is_vip = album.pagePosition == kVipChannelPosition;
  title_->SetAttribute("class", is_vip ? "album_title_vip" : "album_title");
  if (corner_mark_) corner_mark_->SetVisible(album.cornerMark == "4K");
  FillTagRow();
}

void CAlbumBox::StoreAlbum(const channel::AlbumStruct& album) {
  if (album.coverUrl != album_.coverUrl) ClearPoster();
  album_ = album;
  RequestLayout();
}

// As many genres as fit into the card's width.
void CAlbumBox::FillTagRow() {
  if (!has_tag_row_ || !tag_box_) return;
  tag_box_->SetVisible(true);
  tag_gap_->SetVisible(true);
  FillTagChips(*tag_box_, album_.plotTypeList, GetFixedWidth());
}

void CAlbumBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  if (poster_loaded_ || poster_request_.IsPending()) return;
  if (!load_only_when_visible_ || IsInsideWindow(*this)) HandlePosterImage();
}

std::string CAlbumBox::GetPosterSuffix() const {
  return kPosterW400;
}

void CAlbumBox::HandlePosterImage() {
  if (poster_loaded_) return;
  const std::string suffix = GetPosterSuffix();
  DownloadImage(album_.coverUrl + suffix, GetAlbumCachePath(album_.coverUrl, suffix));
}

void CAlbumBox::DownloadImage(const std::string& url, const WString& path) {
  if (!IsInitialized()) return;
  poster_request_.Load(url, path, [this](const WString& file) {
    poster_loaded_ = true;
    ApplyPosterFile(file);
  });
}

void CAlbumBox::ApplyPosterFile(const WString& path) {
  // Cropped as it is drawn, so it stays right when the card is laid out later or changes shape.
  poster_->SetBkImage(ui::MakeImageText(path, {.cover = true}));
}

void CAlbumBox::ClearPoster() {
  poster_request_.Cancel();
  poster_loaded_ = false;
  if (IsInitialized()) poster_->SetBkImage({});
}

void CAlbumBox::OnClick() {
  const std::int64_t season_id = album_.dramaId;
  if (season_id < 1) return;
  ReportDramaClick(PlayDrama(season_id), nbase::WideToUtf8(album_.title), season_id);
}

void CAlbumBox::OnEnterView() {
  ReportDramaExposure(nbase::WideToUtf8(album_.title), album_.dramaId);
}

void CAlbumBox::Reset() {
  ClearPoster();
  album_ = {};
  if (IsInitialized()) {
    if (title_) title_->SetText({});
    if (desc_) desc_->SetText({});
    if (tag_box_) tag_box_->RemoveAll();
  }
  CCustomBaseBox::Reset();
}
