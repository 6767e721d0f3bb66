#pragma once

#include "QvClient/frame/search/search_page_base.h"

// Edition B's search results: one wide card for each hit, ten more whenever the wheel turns at the
// bottom, beside the hot-search list. UI thread only.
class CSearchPageWindow : public CSearchPageBase {
 public:
  std::string GetWindowClassName() const override { return "JzClientMainSearchWindow"; }

  // Replaces the held result: the first page of a search, stamped with its keyword.
  void SetSearchParam(const search::SearchResultStruct& result);
  void DoSearch() override;

 private:
  std::string GetSkinFile() const override { return "SearchPageUI.xml"; }
  void OnSize(SizeType type, ui::Size size) override;
  int GetHotListSize() const override { return 10; }
  TaskToken RequestResults(const std::string& cursor, CPager::Completion done) override;
  std::string GetNextCursor() const override;
  bool TakeFirstPage(std::string_view body) override;
  api::Reply<std::vector<search::SearchAlbumStruct>> ReadNextHits(
      std::string_view body) const override;
  void AppendHits(std::vector<search::SearchAlbumStruct> hits) override;

  void LoadSearchResults();
  // Cards for `hits`, after those shown.
  void AddCards(const std::vector<search::SearchAlbumStruct>& hits);
  void AdjustLayout(int width, bool force);

  search::SearchResultStruct result_;
  Outcome outcome_ = Outcome::kNoHits;
  int display_mode_ = 1;
};
