#pragma once

#include <memory>

#include "QvClient/frame/search/search_page_base.h"

class CSearchPreciseCardBox;
class CSearchTabsCardBox;
class CSearchTabsRecommendCardBox;

// Edition A's search results: the exact hits, the matching series and the related dramas in
// cards of their own, then a card for each fuzzy hit, ten more whenever the wheel turns at the
// bottom, beside the hot-search list whose rows grow under the pointer. UI thread only.
class CMixedSearchPageWindow : public CSearchPageBase {
 public:
  CMixedSearchPageWindow();
  ~CMixedSearchPageWindow() override;

  std::string GetWindowClassName() const override { return "QvClientMixedSearchWindow"; }

  void SetSearchParam(const search::MixedSearchResultStruct& result);
  void DoSearch() override;

 private:
  std::string GetSkinFile() const override { return "MixedSearchPageUI.xml"; }
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;
  void InitPage() override;
  void OnResultsScrolled(int y) override;
  int GetHotListSize() const override { return 15; }
  TaskToken RequestResults(const std::string& cursor, CPager::Completion done) override;
  std::string GetNextCursor() const override { return next_cursor_; }
  bool TakeFirstPage(std::string_view body) override;
  api::Reply<std::vector<search::SearchAlbumStruct>> ReadNextHits(
      std::string_view body) const override;
  void AppendHits(std::vector<search::SearchAlbumStruct> hits) override;

  // Rebuilds every card from the held result, from the top.
  void Load();
  void AddCards();
  void AddFuzzyResults(const std::vector<search::SearchAlbumStruct>& hits);
  void AdjustLayout(int width, bool force);
  void OnListResized();
  void OnHotRowHover(bool left, int index);

  search::MixedSearchResultStruct result_;
  std::string next_cursor_;  // Of the last fuzzy hit that the service sent.
  Outcome outcome_ = Outcome::kNoHits;
  std::string keyword_text_;
  std::string keyword_type_text_;
  int display_mode_ = 1;
  bool narrow_width_ = false;

  std::unique_ptr<CSearchPreciseCardBox> precise_card_;
  std::unique_ptr<CSearchTabsCardBox> series_card_;
  std::unique_ptr<CSearchTabsRecommendCardBox> recommend_card_;
};
