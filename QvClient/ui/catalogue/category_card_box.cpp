/*
 * Holds one line of a grid and passes sizes and display modes on to its cards. Counting, reading
 * and removing items work on the inner container, so callers see the cards and not the controls of
 * the skin. The first OnEnterView with cards exposes them, and later ones do nothing until Reset
 * or SetExposurePending.
 */
#include "QvClient/ui/catalogue/category_card_box.h"

#include "QvClient/ui/catalogue/card_box.h"
#include "platform/kit/theme.h"

bool CHCategoryCardBox::InitBox() {
  const bool complete =
      LoadSkin() && Require("card_container", container_) && Require("bottom_gap", bottom_gap_);
  // A channel's gap until the page names its own.
  if (complete) container_->SetChildMargin(ui::GetClassFigure("channel_grid", "gap"));
  return complete;
}

bool CHCategoryCardBox::AddAlbumBox(CAlbumBox* card) {
  if (!IsInitialized() || !card) return false;
  CopyLabelsTo(*card);
  container_->AddUnowned(card);
  return true;
}

void CHCategoryCardBox::SetCardGap(int gap) {
  if (IsInitialized()) container_->SetChildMargin(gap);
}

std::vector<CCustomBaseBox*> CHCategoryCardBox::GetCards() const {
  // An unbuilt row answers with no cards, so the display mode methods can loop over them without a
  // check of their own.
  if (!IsInitialized()) return {};
  return container_->GetItems<CCustomBaseBox>();
}

int CHCategoryCardBox::GetCount() const {
  return IsInitialized() ? container_->GetCount() : 0;
}

ui::Control* CHCategoryCardBox::GetItemAt(int index) const {
  return IsInitialized() ? container_->GetItemAt(index) : nullptr;
}

bool CHCategoryCardBox::Remove(ui::Control* card) {
  return IsInitialized() && container_->Remove(card);
}

void CHCategoryCardBox::OnEnterView() {
  if (IsInitialized() && exposure_pending_) exposure_pending_ = !ExposeCards(*container_);
}

void CHCategoryCardBox::ClearItems() {
  if (IsInitialized()) container_->RemoveAll();
}

void CHCategoryCardBox::Reset() {
  CCustomBaseBox::Reset();
  exposure_pending_ = true;
}

void CHCategoryCardBox::SetChildItemSize(ui::Size size) {
  if (!IsInitialized()) return;
  // Cards 200 high over a gap of 16 make a row of 216.
  SetFixedHeight(size.height + bottom_gap_->GetFixedHeight());
  for (CCustomBaseBox* card : GetCards()) card->SetItemSize(size);
}

void CHCategoryCardBox::SetDisplayMode(int mode) {
  CCustomBaseBox::SetDisplayMode(mode);
  for (CCustomBaseBox* card : GetCards()) card->SetDisplayMode(mode);
}

int CHCategoryCardBox::ApplyDisplayMode(int mode) {
  // The height comes from the base class alone; what the cards return is dropped.
  const int height = CCustomBaseBox::ApplyDisplayMode(mode);
  for (CCustomBaseBox* card : GetCards()) card->ApplyDisplayMode(mode);
  return GetCount() > 0 ? height : 0;
}
