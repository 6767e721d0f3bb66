/*
 * Builds a row of album cards with a title, and leaves the posters alone until the row comes into
 * view. InitBox adds the refresh and slide buttons to what InitFrame finds. Cards are added
 * through the virtual AddAlbum, so a derived row can take them from elsewhere; ClearItems makes
 * the exposure pending and OnEnterView uses it up.
 */
#include "QvClient/ui/catalogue/card_box.h"

#include "platform/kit/theme.h"

namespace {

// A row's height before its content is known, its title's and the gap under it: the theme's.
int Figure(std::string_view name) {
  return ui::GetClassFigure("card_row", name);
}

}  // namespace

bool ExposeCards(const ui::Box& container) {
  for (CAlbumBox* card : container.GetItems<CAlbumBox>()) {
    card->HandlePosterImage();
    card->OnEnterView();
  }
  return container.GetCount() > 0;
}

bool CHCardBox::InitFrame() {
  ui::Control* bottom_gap = nullptr;
  const bool complete = LoadSkin() && Require("title_box", title_box_) &&
                        Require("card_title", title_) && Require("card_container", container_) &&
                        Require("card_bottom_gap", bottom_gap);
  if (!complete) return false;
  title_box_->SetFixedHeight(Figure("titleheight"));
  bottom_gap->SetFixedHeight(Figure("bottomgap"));
  SetFixedHeight(Figure("height"));
  return true;
}

bool CHCardBox::InitBox() {
  ui::Button* left = nullptr;
  ui::Button* right = nullptr;
  const bool complete = InitFrame() && Require("refresh_btn", refresh_button_) &&
                        Require("left_slide_btn", left) && Require("right_slide_btn", right);
  // In a derived row that stops at InitFrame the slider has no container, and its Update and
  // Rewind do nothing.
  if (complete) slider_.Attach(container_, left, right);
  return complete;
}

void CHCardBox::FitToContent(int content_height) {
  // With a title of 40, content of 200 and a gap of 20 the row is 260 high, or 220 while the title
  // is hidden.
  SetFixedHeight((title_box_->IsVisible() ? Figure("titleheight") : 0) + content_height +
                 Figure("bottomgap"));
}

bool CHCardBox::AddAlbum(const channel::AlbumStruct& album) {
  if (!IsInitialized()) return false;
  CAlbumBox* card = container_->Emplace<CAlbumBox>();
  card->SetPlaySource(GetPlaySource());
  card->SetAlbumData(album);
  return true;
}

void CHCardBox::AddAlbums(const std::vector<channel::AlbumStruct>& albums) {
  for (const channel::AlbumStruct& album : albums) AddAlbum(album);
}

void CHCardBox::SetPos(const ui::Rect& rect) {
  CCustomBaseBox::SetPos(rect);
  slider_.Update();
}

void CHCardBox::OnEnterView() {
  // An empty row stays pending, so cards that are added later still get their turn.
  if (IsInitialized() && exposure_pending_) exposure_pending_ = !ExposeCards(*container_);
}

void CHCardBox::ClearItems() {
  if (!IsInitialized()) return;
  // Rewinding needs the cards still in place: it makes the hidden ones visible again, which
  // matters to those that are used once more.
  slider_.Rewind();
  container_->RemoveAll();
  exposure_pending_ = true;
}

void CHCardBox::Reset() {
  CCustomBaseBox::Reset();
  slide_mode_ = false;
  if (IsInitialized()) title_->SetText({});
}
