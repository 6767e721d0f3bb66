#pragma once

#include "QvClient/data/search/search.h"
#include "QvClient/ui/catalogue/album_box.h"

// The usage labels of what the search drop-down and the hot list show.
inline constexpr char kSearchExposurePage[] = "搜索页";
inline constexpr char kSearchRecommendGroup[] = "搜索推荐组";
inline constexpr char kSearchAllSection[] = "全部";

// One entry of the hot-search list: rank, poster, title, description, search count and tags. Its
// page gives it its rank and reports what it shows. In edition A it asks its host window, with
// UWM_SEARCH_HOT_ROW_HOVER, to enlarge it while the pointer is on it. UI thread only.
// The colour of a rank number.
const char* HotRankClass(int rank);

class CSearchHotlistAlbumBox : public CAlbumBox {
 public:
  enum Mode { kRich = 0, kCompact = 1 };

  void SetHotItem(const search::HotSearchItem& item);
  const search::HotSearchItem& GetHotItem() const { return item_; }

  void SetDisplayMode(int mode) override;
  void OnEnterView() override {}

 private:
  std::string GetSkinFile() const override { return "ctx/SearchHotlistAlbumUI.xml"; }
  std::string GetPosterSuffix() const override;
  bool InitBox() override;
  bool BindEvents() override;

  void OnHover(bool entered);
  void OnRowClick();

  search::HotSearchItem item_;
  bool controls_found_ = false;  // Also while the box is still being built.
  ui::HBox* root_ = nullptr;
  ui::Label* index_ = nullptr;
  ui::Control* index_gap_ = nullptr;
  ui::Control* poster_box_ = nullptr;
  ui::Control* search_icon_ = nullptr;
  ui::Label* search_count_ = nullptr;
  ui::Control* flag_icon_ = nullptr;
  ui::Control* tag_box_ = nullptr;
  ui::Label* top_days_tag_ = nullptr;
  ui::Label* special_tags_[2] = {};
  ui::Control* title_bk_ = nullptr;
};

// The drama that matches best what the user types, over the suggested words. UI thread only.
class CSearchLenovoAlbumBox : public CAlbumBox {
 public:
  void SetSuggestion(const search::SearchLenovoItemStruct& item);
  const search::SearchLenovoItemStruct& GetSuggestion() const { return item_; }

  void OnEnterView() override {}

 private:
  std::string GetSkinFile() const override { return "ctx/SearchLenovoAlbumUI.xml"; }
  std::string GetPosterSuffix() const override;
  bool InitBox() override;
  bool BindEvents() override;

  void OnRowClick();

  search::SearchLenovoItemStruct item_;
  ui::Button* play_ = nullptr;
  ui::Control* title_bk_ = nullptr;
  ui::Control* bk_box_ = nullptr;
};
