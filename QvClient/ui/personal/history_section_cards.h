#pragma once

#include <memory>
#include <vector>

#include "QvClient/data/channel/history.h"
#include "QvClient/ui/card_grid.h"
#include "QvClient/ui/catalogue/card_box.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "QvClient/ui/catalogue/small_album_box.h"
#include "QvClient/ui/personal/history_album_box.h"
#include "platform/kit/label.h"

// The personal centre's grids for a list of that width: the history's, whose cards are landscape in
// edition A and portrait in B, and the favourites', landscape in both.
CardGrid ComputeHistoryGrid(int width);
CardGrid ComputeFavoriteGrid(int width);

// The cards of one span of time in the watch history ("今天", "七日内", "两个月内"): a title above
// the entries of that span. UI thread only; every card keeps and reuses the boxes that it shows.

// The full history window's card: three entries to a row.
class CHistoryFullCardBox : public CCustomBaseBox {
 public:
  void SetCardData(const channel::HistorySectionStruct& section);
  void OnEnterView() override;
  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/HistoryFullCardBoxUI.xml"; }
  bool InitBox() override;
  void ClearItems() override;

  ui::Label* title_ = nullptr;
  ui::Box* container_ = nullptr;
  std::vector<std::unique_ptr<ui::Box>> rows_;
  std::vector<std::unique_ptr<CHistoryAlbumBox>> cards_;
};

// The personal centre's card: rows of as many entries as the grid has columns.
class CHistoryModuleCardBox : public CCustomBaseBox {
 public:
  using Grid = CardGrid;

  // Before SetCardData.
  void SetGridLayout(const Grid& grid) { grid_ = grid; }
  void SetCardData(const channel::HistorySectionStruct& section);
  // Adds a further page's entries after those shown, even when they are newer.
  void AppendCardData(const channel::HistorySectionStruct& section);
  // Rebuilds the rows when the column count changed, else only resizes them.
  void Relayout(const Grid& grid);
  const WString& GetKey() const { return section_.key; }
  int GetEntryCount() const { return shown_; }

  void OnEnterView() override;
  void ClearItems() override;
  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/HistoryModuleCardBoxUI.xml"; }
  bool InitBox() override;
  void BuildRows();
  void UpdateHeight();
  CHistoryModuleAlbumBox* TakeCard();
  CHCategoryCardBox* TakeRow();

  ui::Label* title_ = nullptr;
  ui::Box* container_ = nullptr;
  channel::HistorySectionStruct section_;
  Grid grid_;  // The window's, given before the card is filled.
  int shown_ = 0;
  std::vector<std::unique_ptr<CHistoryModuleAlbumBox>> cards_;
  std::vector<std::unique_ptr<CHCategoryCardBox>> rows_;
  std::size_t rows_in_use_ = 0;
};

// The recent-history drop-down's card: one small entry to a line.
class CHistorySmallTipCardBox : public CCustomBaseBox {
 public:
  void SetCardData(const channel::SectionStruct& section);
  void OnEnterView() override;
  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/HistoryTipCardBoxUI.xml"; }
  bool InitBox() override;
  void ClearItems() override;

  ui::Label* title_ = nullptr;
  ui::Box* container_ = nullptr;
  std::vector<std::unique_ptr<CHSmallAlbumBox>> cards_;
  bool poster_pending_ = true;
};

// A bare line of the history's cards, which its owner fills: no title, no refresh and no arrows.
class CHistoryHCardBox : public CHCardBox {
 public:
  // Loads the cards' posters the first time it comes into view; the cards report nothing.
  void OnEnterView() override;
  void ClearItems() override;

 private:
  bool InitBox() override;

  bool poster_pending_ = true;
};
