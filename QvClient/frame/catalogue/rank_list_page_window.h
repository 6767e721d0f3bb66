#pragma once

#include <string>
#include <vector>

#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/card_grid.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

using GridLayout = CardGrid;

// The catalogue's grid for a page of that width, with cards `ratio` times as high as wide.
GridLayout ComputeItemLayout(int page_width, float ratio);

// Calls OnEnterView on the boxes of a list that lie above its window's bottom edge after scrolling.
void ExposeScrolledInBoxes(const ui::ListBox& list);

// Base of the pages that show a scrolling grid of cards. The derived page owns the cards, usually
// in a CBoxPool; this one keeps them in rows that fill the width, and reports those that scroll
// into view. The rows follow whatever the skin has put into its list "client". UI thread only.
class CRankListPageWindow : public ui::WindowImplBase {
 protected:
  std::string GetSkinFolder() const override { return "main"; }
  void InitWindow() override;
  void OnSize(SizeType type, ui::Size size) override;

  virtual GridLayout ComputeGridLayout(int page_width) const = 0;
  // Tells a new row where it is shown, for its cards' usage events.
  virtual void LabelRow(CCustomBaseBox& row) const = 0;

  // Takes every card out of the grid, and scrolls to the top.
  void ClearGrid();
  // Shows a card after the others. Fill it afterwards, and call ExposeRows after the last.
  void PushBox(CAlbumBox* card);
  // Loads the posters of the rows in view, and reports them.
  void ExposeRows();

  // Null when the skin has none; the grid must not be used then.
  ui::ListBox* list() const { return list_; }

 private:
  void RelayoutRows(const GridLayout& layout);
  void RecycleRows();
  CHCategoryCardBox* GetRowWithRoom();
  void OnListScrolled();

  ui::ListBox* list_ = nullptr;
  GridLayout layout_;
  std::vector<CAlbumBox*> cards_;
  CBoxPool<CHCategoryCardBox> rows_;
};
