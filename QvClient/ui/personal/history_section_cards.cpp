/*
 * Lays out history in the full window, the personal centre's grid, the drop-down and a plain line.
 * The first three share one pattern: SetCardData clears the container, takes its objects from
 * pools that the box owns, adds them as unowned children, fills them and sets a fixed height. The
 * pools outlive a clear, so cards are reset before reuse, and posters wait for OnEnterView. A
 * history card must be in its row before it gets data, because it ignores data until it has joined
 * a window.
 */
#include "QvClient/ui/personal/history_section_cards.h"

#include <glog/logging.h>

#include "QvClient/ui/catalogue/card_box.h"
#include "platform/kit/theme.h"

namespace {

// The cards' figures, the theme's: the full window's columns, rows and gap; the title and the gap
// under it, and the gap under each row of the personal centre's grid; what the drop-down's title,
// the gap under it and the margin below take. Its lines are small album cards, as wide as it is.
int Figure(std::string_view name) {
  return ui::GetClassFigure("history_cards", name);
}

void LogEmpty(const char* function, const WString& label) {
  LOG(INFO) << function << " card data of" << nbase::WideToUtf8(label)
            << "card_data.card_title_ is empty.";
}

int CeilDiv(int a, int b) {
  // 7 entries in 3 columns need (7 + 2) / 3 = 3 rows; b must be at least 1.
  return (a + b - 1) / b;
}

}  // namespace

CardGrid ComputeHistoryGrid(int width) {
  return ComputeCardGrid(ReadGridFigures("history_grid"), width);
}

CardGrid ComputeFavoriteGrid(int width) {
  return ComputeCardGrid(ReadGridFigures("favorite_grid"), width);
}

// The full window's card.

bool CHistoryFullCardBox::InitBox() {
  return LoadSkin() && Require("card_title", title_) && Require("container", container_);
}

void CHistoryFullCardBox::SetCardData(const channel::HistorySectionStruct& section) {
  if (!IsInitialized()) return;
  // An empty section returns before anything is cleared, so the former title and cards stay.
  if (section.items.empty()) return LogEmpty("CHistoryFullCardBox::SetCardData", section.label);
  title_->SetText(section.label);
  ClearItems();
  std::size_t used = 0;
  std::size_t rows = 0;
  ui::Box* row = nullptr;
  for (const channel::HistoryAlbumStruct& entry : section.items) {
    if (entry.seasonId.empty() || entry.episodeId.empty()) continue;
    if (!row || row->GetCount() == Figure("fullcolumns")) {
      if (rows == rows_.size()) rows_.push_back(std::make_unique<ui::HBox>());
      row = rows_[rows++].get();
      row->SetChildMargin(Figure("fullgap"));
      row->SetFixedHeight(Figure("fullrowheight"));
      container_->AddUnowned(row);
    }
    if (used == cards_.size()) cards_.push_back(std::make_unique<CHistoryAlbumBox>());
    CHistoryAlbumBox* card = cards_[used++].get();
    card->Reset();
    CopyLabelsTo(*card);
    row->AddUnowned(card);
    card->SetHistoryData(entry);
  }
  const int height = CeilDiv(static_cast<int>(section.items.size()), Figure("fullcolumns")) *
                     Figure("fullrowheight");
  container_->SetFixedHeight(height);
  SetFixedHeight(height + Figure("titleblock"));
}

void CHistoryFullCardBox::OnEnterView() {
  for (const auto& card : cards_) {
    // Cards left from a longer earlier fill stay in the pool without a parent and are skipped.
    if (card->GetParent() && IsInsideWindow(*card)) card->HandlePosterImage();
  }
}

void CHistoryFullCardBox::ClearItems() {
  if (!IsInitialized()) return;
  // The rows live on in rows_ after the container is cleared, so each is emptied too; otherwise a
  // card would still sit in its old row when it is placed in another.
  for (const auto& row : rows_) row->RemoveAll();
  container_->RemoveAll();
}

void CHistoryFullCardBox::Reset() {
  if (IsInitialized()) title_->SetText({});
  ClearItems();
  CCustomBaseBox::Reset();
}

// The personal centre's card.

bool CHistoryModuleCardBox::InitBox() {
  return LoadSkin() && Require("card_title", title_) && Require("container", container_);
}

void CHistoryModuleCardBox::SetCardData(const channel::HistorySectionStruct& section) {
  if (!IsInitialized()) return;
  if (section.items.empty()) return LogEmpty("CHistoryModuleCardBox::SetCardData", section.label);
  section_ = section;
  title_->SetText(section.label);
  BuildRows();
}

void CHistoryModuleCardBox::AppendCardData(const channel::HistorySectionStruct& section) {
  if (!IsInitialized() || section.items.empty()) return;
  // The stored label is kept and everything is laid out again, so a last row that was partly
  // filled takes the first new entries.
  channel::HistorySectionStruct grown = section_;
  grown.items.insert(grown.items.end(), section.items.begin(), section.items.end());
  SetCardData(grown);
}

void CHistoryModuleCardBox::Relayout(const Grid& grid) {
  // Columns and gap go into the rows as BuildRows makes them, so a change there needs new rows; a
  // change of item size alone just resizes the present ones and leaves their cards in place.
  const bool columns_changed = grid.columns != grid_.columns || grid.gap != grid_.gap;
  // Stored before the early return, so a box without cards still builds its first rows with this
  // grid.
  grid_ = grid;
  if (!IsInitialized() || shown_ == 0) return;
  if (columns_changed) return BuildRows();
  for (std::size_t i = 0; i < rows_in_use_; ++i) rows_[i]->SetChildItemSize(grid_.item_size);
  UpdateHeight();
}

// shown_ doubles as the pool's index, so BuildRows raises it only after the call. Portrait or
// landscape is settled when a card is made, and a pooled card keeps its kind.
CHistoryModuleAlbumBox* CHistoryModuleCardBox::TakeCard() {
  const auto used = static_cast<std::size_t>(shown_);
  if (used == cards_.size()) {
    // The theme's grid is landscape or portrait.
    if (ui::GetClassAttribute("history_grid", "portrait") == "true") {
      cards_.push_back(std::make_unique<CHistoryModuleVAlbumBox>());
    } else {
      cards_.push_back(std::make_unique<CHistoryModuleAlbumBox>());
    }
  } else {
    cards_[used]->Reset();
  }
  return cards_[used].get();
}

CHCategoryCardBox* CHistoryModuleCardBox::TakeRow() {
  if (rows_in_use_ == rows_.size()) {
    rows_.push_back(std::make_unique<CHCategoryCardBox>());
  } else {
    rows_[rows_in_use_]->Reset();
  }
  CHCategoryCardBox* row = rows_[rows_in_use_++].get();
  CopyLabelsTo(*row);
  container_->AddUnowned(row);
  row->SetCardGap(grid_.gap);
  return row;
}

// Entries without an episode could not be played, and are left out.
void CHistoryModuleCardBox::BuildRows() {
  ClearItems();
  const int columns = std::max(1, grid_.columns);
  CHCategoryCardBox* row = nullptr;
  for (const channel::HistoryAlbumStruct& entry : section_.items) {
    if (entry.episodeId.empty()) continue;
    if (!row || row->GetCount() == columns) {
      // A full row is sized once its cards are in; the last row, full or not, is sized after the
      // loop.
      if (row) row->SetChildItemSize(grid_.item_size);
      row = TakeRow();
    }
    CHistoryModuleAlbumBox* card = TakeCard();
    ++shown_;
    row->AddAlbumBox(card);
    card->SetHistoryAlbumData(entry);
  }
  if (row) row->SetChildItemSize(grid_.item_size);
  UpdateHeight();
}

void CHistoryModuleCardBox::UpdateHeight() {
  if (!IsInitialized() || shown_ == 0) return;
  // The same lower bound as in BuildRows, which also keeps a zero out of the division. With 7
  // cards in 3 columns, items 200 high and a row gap of 20, the container gets 3 * 220 = 660
  // before the title block.
  const int rows = CeilDiv(shown_, std::max(1, grid_.columns));
  const int height = rows * (grid_.item_size.height + Figure("rowgap"));
  container_->SetFixedHeight(height);
  SetFixedHeight(height + Figure("titleblock"));
}

void CHistoryModuleCardBox::OnEnterView() {
  for (std::size_t i = 0; i < rows_in_use_; ++i) {
    if (IsInsideWindow(*rows_[i])) rows_[i]->OnEnterView();
  }
}

void CHistoryModuleCardBox::ClearItems() {
  // Runs before rows_in_use_ is zeroed, as that count says which rows hold cards.
  for (std::size_t i = 0; i < rows_in_use_; ++i) rows_[i]->ClearItems();
  if (IsInitialized()) container_->RemoveAll();
  rows_in_use_ = 0;
  shown_ = 0;
}

void CHistoryModuleCardBox::Reset() {
  if (IsInitialized()) title_->SetText({});
  ClearItems();
  // Forgotten too, or the next AppendCardData would bring the old entries back.
  section_ = {};
  CCustomBaseBox::Reset();
}

// The drop-down's card.

bool CHistorySmallTipCardBox::InitBox() {
  if (!LoadSkin() || !Require("card_title", title_) || !Require("container", container_)) {
    return false;
  }
  SetFixedWidth(ui::GetClassFigure("small_album_card", "tipwidth"));
  return true;
}

void CHistorySmallTipCardBox::SetCardData(const channel::SectionStruct& section) {
  if (!IsInitialized()) return;
  if (section.sectionContents.empty()) {
    return LogEmpty("CHistorySmallTipCardBox::SetCardData", section.name);
  }
  title_->SetText(section.name);
  ClearItems();
  std::size_t used = 0;
  for (const channel::AlbumStruct& album : section.sectionContents) {
    if (used == cards_.size()) {
      cards_.push_back(std::make_unique<CHSmallAlbumBox>(CHSmallAlbumBox::Kind::kHistoryTip));
    } else {
      cards_[used]->Reset();
    }
    CHSmallAlbumBox* card = cards_[used++].get();
    CopyLabelsTo(*card);
    container_->AddUnowned(card);
    card->SetAlbumData(album);
  }
  // Counted by the cards placed: 4 lines of 60 and a padding of 10 make 250.
  const int height = static_cast<int>(used) * ui::GetClassFigure("small_album_card", "tipheight");
  container_->SetFixedHeight(height);
  SetFixedHeight(height + Figure("tippadding"));
}

void CHistorySmallTipCardBox::OnEnterView() {
  if (!IsInitialized() || !poster_pending_) return;
  // One round of posters until Reset arms the flag again, so entering the view repeatedly asks for
  // nothing more.
  poster_pending_ = false;
  for (CHSmallAlbumBox* card : container_->GetItems<CHSmallAlbumBox>()) card->HandlePosterImage();
}

void CHistorySmallTipCardBox::ClearItems() {
  if (IsInitialized()) container_->RemoveAll();
}

void CHistorySmallTipCardBox::Reset() {
  if (IsInitialized()) title_->SetText({});
  ClearItems();
  poster_pending_ = true;
  CCustomBaseBox::Reset();
}

// The line never slides, so it has no slider to show the arrows again when its cards overflow.
bool CHistoryHCardBox::InitBox() {
  if (!InitFrame()) return false;
  for (const char* name :
       {"card_title", "refresh_btn", "left_slide_btn", "right_slide_btn", "title_box"}) {
    ui::Control* control = nullptr;
    // The five controls are looked up only to be hidden, yet a skin without one of them fails the
    // box.
    if (!Require(name, control)) return false;
    control->SetVisible(false);
  }
  return true;
}

void CHistoryHCardBox::OnEnterView() {
  if (!IsInitialized() || !poster_pending_) return;
  for (CAlbumBox* card : container_->GetItems<CAlbumBox>()) card->HandlePosterImage();
  poster_pending_ = false;
}

void CHistoryHCardBox::ClearItems() {
  CHCardBox::ClearItems();
  // Cards added after a clear need their posters at the next OnEnterView; here ClearItems arms the
  // flag, where the drop-down leaves that to Reset.
  poster_pending_ = true;
}
