#pragma once

#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/search/search.h"
#include "QvClient/ui/catalogue/custom_base_box.h"

namespace ui {
class Button;
class Label;
class ListBox;
class Option;
}  // namespace ui
class CHCategoryCardBox;

// The three cards over edition A's fuzzy hits. Each is kept by its page and filled anew for every
// search; the boxes inside come from the card's pool. ApplyDisplayMode answers the card's height.
// After a change of content a card posts UWM_SEARCH_RELAYOUT to its window. UI thread only.

// The exact hits, folded to two.
class CSearchPreciseCardBox : public CCustomBaseBox {
 public:
  void SetCardData(const std::vector<search::SearchAlbumStruct>& hits);
  void SetSearchKeyword(const std::string& keyword, const std::string& keyword_type);

  void OnEnterView() override;
  void ClearItems() override;
  void Reset() override;
  int ApplyDisplayMode(int mode) override;

 private:
  std::string GetSkinFile() const override { return "ctx/SearchPreciseBoxUI.xml"; }
  bool InitBox() override;
  void Unfold();

  std::string keyword_;
  std::string keyword_type_;
  bool unfolded_ = false;  // For the card's life.
  ui::Box* client_ = nullptr;
  ui::Button* unfold_ = nullptr;
};

// The series that match the keyword, one tab each, with their seasons in rows folded to two.
class CSearchTabsCardBox : public CCustomBaseBox {
 public:
  CSearchTabsCardBox();

  void SetCardData(const std::vector<search::SearchSeriesStruct>& series);
  void SetSearchKeyword(const std::string& keyword, const std::string& keyword_type);

  void OnEnterView() override;
  void ClearItems() override;
  void Reset() override;
  int ApplyDisplayMode(int mode) override;
  ui::Size GetItemSize() const override;

 protected:
  std::string GetSkinFile() const override { return "ctx/SearchTabsBoxUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  bool HasControls() const { return IsInitialized(); }
  ui::Option* AddTab(const WString& text, std::int64_t id, const std::string& group,
                     ui::EventHandler on_select);
  // Selects the first tab without its event. Null without tabs.
  ui::Option* SelectFirstTab();
  ui::Box* AddPage(std::int64_t id, bool visible);
  ui::Box* FindPage(std::int64_t id) const;
  // Shows the page of `id` alone. False when there is none.
  bool ShowPage(std::int64_t id);
  ui::Box* GetVisiblePage() const;
  // Rows of `columns` cards, for the seasons with an id.
  void FillPage(ui::Box& page, const std::vector<search::SearchAlbumStruct>& seasons,
                bool recommendation, bool without_hits);
  void RemovePagesAndTabs();
  void PostRelayout() const;
  // What ApplyDisplayMode takes from each card.
  virtual int GetHeaderHeight() const;
  virtual bool KeepsUnfolded() const { return true; }
  virtual int GetFirstRowExtra() const { return 0; }
  void Unfold();

  std::string keyword_;
  std::string keyword_type_;
  bool unfolded_ = false;

  ui::Control* title_box_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::Label* sub_title_ = nullptr;
  ui::Control* tabs_box_ = nullptr;
  ui::ListBox* tab_strip_ = nullptr;
  ui::Button* left_scroll_ = nullptr;
  ui::Button* right_scroll_ = nullptr;
  ui::Box* client_ = nullptr;
  ui::Button* unfold_ = nullptr;

 private:
  void OnTabSelected(const ui::EventArgs& event);
  void OnTab(ui::Control* option);
  void ScrollTabs(int step);
  void UpdateScrollButtons();
};

// The dramas related to the series of the search, one tab each, asked for when a tab is first
// shown. The promoted hit leads the first tab.
class CSearchTabsRecommendCardBox : public CSearchTabsCardBox {
 public:
  // Before SetCardData: whether the search found neither exact hits nor series.
  void SetNoSeriesResult(bool no_series) { no_series_ = no_series; }
  void SetCardData(const std::vector<search::SearchSeriesStruct>& series,
                   const search::SearchAlbumStruct& promotion);

  ui::Size GetItemSize() const override;

 private:
  int GetHeaderHeight() const override;
  bool KeepsUnfolded() const override { return false; }
  int GetFirstRowExtra() const override;
  void OnRecommendTab(ui::Control* option);
  void RequestRecommendations(const search::SearchSeriesStruct& series);
  void OnSearchRecommendResponse(std::int64_t id,
                                 const api::Reply<std::vector<search::SearchAlbumStruct>>& answer);
  void ShowFailedPage(ui::Box& page, std::int64_t id);

  std::vector<search::SearchSeriesStruct> series_;
  search::SearchAlbumStruct promotion_;
  CancelableClient requests_;
  bool no_series_ = false;
};
