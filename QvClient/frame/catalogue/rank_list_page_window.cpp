/*
 * Keeps cards in recycled rows of a scrolling list and tells boxes when they come into view.
 * PushBox adds each card to the last row with room and to cards_, whose order lets a new column
 * count deal them out again. A resize recomputes the layout and then exposes the rows, as new
 * boxes may now be in view.
 */
#include "QvClient/frame/catalogue/rank_list_page_window.h"

#include <algorithm>
#include <utility>

#include "platform/kit/theme.h"

GridLayout ComputeItemLayout(int page_width, float ratio) {
  // A channel's columns, beside the navigator; the margins match the grid's paddings.
  GridFigures grid = ReadGridFigures("channel_grid");
  grid.margins = ui::GetClassFigure("rank_grid", "margins");
  grid.gap = ui::GetClassFigure("rank_grid", "gap");
  grid.ratio = ratio;
  grid.extra_height = 0;
  grid.beside = GetNavigatorWidth();
  return ComputeCardGrid(grid, page_width);
}

void ExposeScrolledInBoxes(const ui::ListBox& list) {
  // Box positions count from the top of the list's content: a height of 800 scrolled by 300
  // reaches boxes whose top is below 1100. Boxes already scrolled past qualify too, so OnEnterView
  // can come repeatedly.
  const int bottom = list.GetWindow()->GetSize().height + list.GetScrollPos().y;
  for (CCustomBaseBox* box : list.GetItems<CCustomBaseBox>()) {
    if (box->GetPos().top < bottom) box->OnEnterView();
  }
}

void CRankListPageWindow::InitWindow() {
  if (!Require("client", list_)) return;
  layout_ = ComputeGridLayout(GetSize().width);
  list_->Attach(ui::EventType::kScrollChange,
                nbase::Bind(&CRankListPageWindow::OnListScrolled, this));
}

void CRankListPageWindow::OnSize(SizeType /*type*/, ui::Size size) {
  if (!list_) return;
  RelayoutRows(ComputeGridLayout(size.width));
  ExposeRows();
}

void CRankListPageWindow::RelayoutRows(const GridLayout& layout) {
  const GridLayout before = std::exchange(layout_, layout);
  if (layout.columns != before.columns) {
    RecycleRows();
    // cards_ is emptied before the loop because PushBox appends to it. Ten cards going from five
    // columns to four move from two rows to three.
    for (CAlbumBox* card : std::exchange(cards_, {})) PushBox(card);
  } else if (layout != before) {
    for (const auto& row : rows_.boxes_in_use()) row->SetChildItemSize(layout.item_size);
  }
}

void CRankListPageWindow::ClearGrid() {
  RecycleRows();
  cards_.clear();
  list_->SetScrollPosY(0);
}

void CRankListPageWindow::RecycleRows() {
  for (const auto& row : rows_.boxes_in_use()) {
    // Cards left in a recycled row would count against its room in GetRowWithRoom.
    row->ClearItems();
    list_->Remove(row.get());
  }
  rows_.RecycleAllBoxes();
}

void CRankListPageWindow::PushBox(CAlbumBox* card) {
  CHCategoryCardBox* row = GetRowWithRoom();
  row->AddAlbumBox(card);
  row->SetExposurePending();
  card->SetItemSize(layout_.item_size);
  cards_.push_back(card);
}

CHCategoryCardBox* CRankListPageWindow::GetRowWithRoom() {
  const auto& rows = rows_.boxes_in_use();
  if (!rows.empty() && rows.back()->GetCount() < layout_.columns) return rows.back().get();

  CHCategoryCardBox* row = rows_.TakeRecycledBox();
  LabelRow(*row);
  list_->AddUnowned(row);
  row->SetCardGap(layout_.gap);
  row->SetChildItemSize(layout_.item_size);
  return row;
}

void CRankListPageWindow::ExposeRows() {
  UpdateLayout();
  ExposeScrolledInBoxes(*list_);
}

void CRankListPageWindow::OnListScrolled() {
  SetFocus();
  ExposeScrolledInBoxes(*list_);
}
