#pragma once

#include "QvClient/frame/search/search_page_base.h"

// Edition B's search results: one wide card for each hit, ten more whenever the wheel turns at the
// bottom, beside the hot-search list. UI thread only.
class CSearchPageWindow : public CSearchPageBase {
 public:
  std::string GetWindowClassName() const override { return "JzClientMainSearchWindow"; }

  void StartSearch(const WString& keyword, SearchSource source, const std::string& portal) override;

  // Replaces the held result: the first page of a search, stamped with its keyword.
  void SetSearchParam(const search::SearchResultStruct& result);
  void DoSearch() override;

 private:
  std::string GetSkinFile() const override { return "SearchPageUI.xml"; }
  void OnSize(SizeType type, ui::Size size) override;
  int GetHotListSize() const override { return 10; }
  void LoadMoreResults() override;
  void Retry() override;

  void OnFirstPage(const std::string& body, const std::string& portal);
  void OnSearchResponse(const std::string& body);
  void LoadSearchResults(const std::vector<search::SearchAlbumStruct>& hits);
  void AdjustLayout(int width, bool force);
  void ReportSearch(const std::string& portal, bool has_hits) const;

  search::SearchResultStruct result_;
  Outcome outcome_ = Outcome::kNoHits;
  int display_mode_ = 1;
};
