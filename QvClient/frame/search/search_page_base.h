#pragma once

#include <string>
#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/search/search.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/main/analytics/analytics.h"
#include "platform/kit/window.h"

namespace ui {
class Label;
class ListBox;
}  // namespace ui
class CSearchHotlistAlbumBox;

// What the two editions' search pages share: the column of results beside the hot-search list,
// which scroll as one; more results when the wheel turns at the bottom; the VIP reward that a
// search may bring; and the return to the page before. Answers of an earlier search are dropped.
// UI thread only.
class CSearchPageBase : public ui::WindowImplBase, public CMainPage {
 public:
  // CMainPage. A search shows the page at once, and its results when they come.
  void OnPageArgument(const PageArgument& argument) override;
  void OnPageShown() override;

  // Shows the held result from the start, and asks for the hot list again.
  virtual void DoSearch() = 0;

 protected:
  // The layout of the hot-list panel.
  static constexpr int kHotPanelHeight = 686;

  std::string GetSkinFolder() const override { return "main"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  // How each edition asks, and answers.
  virtual int GetHotListSize() const = 0;
  virtual void LoadMoreResults() = 0;
  // After the common controls were found.
  virtual void InitPage() {}
  // After both columns have moved to `y`.
  virtual void OnResultsScrolled(int /*y*/) {}

  bool HasControls() const { return has_controls_; }
  // Asks for the first results; the page shows them when they come.
  virtual void StartSearch(const WString& keyword, SearchSource source,
                           const std::string& portal) = 0;
  // The request of a first page: a later search cancels it.
  void OwnFirstPage(TaskToken token) { first_page_.AddTaskToken(token); }
  // The request of a further page: a later search, or showing the page anew, cancels it.
  void OwnNextPage(TaskToken token) { next_page_.AddTaskToken(token); }
  void ForgetEarlierSearches() {
    first_page_.CancelTaskTokens();
    next_page_.CancelTaskTokens();
  }
  void ForgetNextPages() { next_page_.CancelTaskTokens(); }
  // With the first page of a search: shows it, and the page if another was chosen meanwhile.
  void PresentFirstPage();

  // Why a search shows nothing.
  enum class Outcome { kHits, kNoHits, kRefused, kOffline };
  static Outcome GetOutcome(const std::string& body, bool has_hits);
  // Shows the empty view for `outcome`, in place of the results.
  void ShowEmptyBox(Outcome outcome);
  // Runs the last search again, from the empty view of a failed one.
  virtual void Retry() = 0;

  // Paging.
  void ResetPaging();
  void SetLoading(bool loading) { loading_ = loading; }
  void SetEndReached();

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
  ui::Label* end_tip_ = nullptr;

 private:
  void OnHotSearchListResponse(const std::string& body);
  void FillHotSearchList(const std::vector<search::HotSearchItem>& items);
  void FollowScroll(ui::ListBox& from, ui::ListBox& to);
  void OnReturnClick();

  bool has_controls_ = false;
  bool loading_ = false;
  bool end_reached_ = false;
  bool following_scroll_ = false;
  bool search_pending_ = false;
  CancelableClient first_page_;
  CancelableClient next_page_;
  CancelableClient hot_list_;
};
