#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/data/search/search.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/main/analytics/analytics.h"
#include "platform/kit/window.h"

namespace ui {
class ListBox;
}  // namespace ui
class CSearchHotlistAlbumBox;

// What the two editions' search pages share: the column of results beside the hot-search list,
// which scroll as one; more results when the wheel turns at the bottom; the VIP reward that a
// search may bring; and the return to the page before. Answers of an earlier search are dropped.
// UI thread only.
class CSearchPageBase : public ui::WindowImplBase, public CMainPage {
 public:
  CSearchPageBase();
  ~CSearchPageBase() override;

  // CMainPage. A search shows the page at once, loading, and its results when they come.
  void OnPageArgument(const PageArgument& argument) override;
  void OnPageShown() override;
  void OnPageHidden() override;

  // Shows the held result from the start, and asks for the hot list again.
  virtual void DoSearch() = 0;

 protected:
  // Hits asked for at a time. A page is never shown longer, whatever the service sends.
  static constexpr std::size_t kPageSize = 10;

  std::string GetSkinFolder() const override { return "main"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  // How each edition asks, and answers.
  virtual int GetHotListSize() const = 0;
  // Sends the request of the page after `cursor`, or of the first page for an empty one.
  virtual TaskToken RequestResults(const std::string& cursor, CPager::Completion done) = 0;
  // The cursor of the page after those held.
  virtual std::string GetNextCursor() const = 0;
  // Takes the first page of the search, which the page shows next. Whether it had hits.
  virtual bool TakeFirstPage(std::string_view body) = 0;
  // The hits of a further page.
  virtual api::Reply<std::vector<search::SearchAlbumStruct>> ReadNextHits(
      std::string_view body) const = 0;
  // Adds the cards of a further page after those shown.
  virtual void AppendHits(std::vector<search::SearchAlbumStruct> hits) = 0;
  // After the common controls were found.
  virtual void InitPage() {}
  // After both columns have moved to `y`.
  virtual void OnResultsScrolled(int /*y*/) {}

  bool HasControls() const { return has_controls_; }
  const WString& GetKeyword() const { return keyword_; }
  search::KeywordKind GetKeywordKind() const { return keyword_kind_; }
  // Reports a page of the search, and whether it had hits.
  void ReportSearch(const std::string& portal, bool has_hits) const;

  // Why a search shows nothing. An answer that does not read is no answer.
  enum class Outcome { kHits, kNoHits, kRefused, kOffline };
  template <typename Record>
  static Outcome GetOutcome(const api::Reply<Record>& answer, bool has_hits) {
    if (answer.IsRefused()) return Outcome::kRefused;
    if (!answer.IsRead()) return Outcome::kOffline;
    return has_hits ? Outcome::kHits : Outcome::kNoHits;
  }
  // Shows the empty view for `outcome`, in place of the results.
  void ShowEmptyBox(Outcome outcome);
  // Shows the results, from the top.
  void ShowResults();
  // The end tip below the results, while the service has no more.
  void ShowEndTip();

  void RequestHotSearchList();
  // The right column's spacer, which makes it as tall as the results.
  void SetSpacerHeight(int height);
  void RemoveSpacer();
  bool HasSpacer() const;
  // After `delay_ms`, unless the page has gone.
  void PostLater(int delay_ms, std::function<void()> task);
  void ShowVipActivityTip(const search::VipActivityTipsStruct& tips);

  static analytics::KeywordType GetKeywordType(search::KeywordKind kind);

  ui::ListBox* client_ = nullptr;
  ui::Control* empty_box_ = nullptr;
  ui::ListBox* hot_search_box_ = nullptr;
  ui::Control* search_page_box_ = nullptr;
  ui::Control* hot_search_list_box_ = nullptr;
  ui::Box* hot_search_items_ = nullptr;

 private:
  void StartSearch(const WString& keyword, search::KeywordKind kind, const std::string& portal);
  void Retry();
  TaskToken RequestPage(int page, CPager::Completion done);
  void OnPage(const CPager::Page& page);
  void OnNextPage(const CPager::Page& page);
  void ShowLoading(bool loading);
  void HideEndTip();
  void OnHotSearchListResponse(const api::Reply<std::vector<search::HotSearchItem>>& answer);
  void FillHotSearchList(const std::vector<search::HotSearchItem>& items);
  void FollowScroll(ui::ListBox& from, ui::ListBox& to);
  void OnReturnClick();

  bool has_controls_ = false;
  bool following_scroll_ = false;
  bool search_pending_ = false;
  // A search whose first page had not come when the user left the page.
  bool search_abandoned_ = false;
  WString keyword_;
  search::KeywordKind keyword_kind_ = search::KeywordKind::kHistory;
  std::string portal_;  // The page that the search began on.
  // Taken out of the layout: it follows the last result.
  std::unique_ptr<ui::Control> end_tip_;
  std::unique_ptr<CPager> pager_;
  CancelableClient hot_list_;
};
