/*
 * Runs a search page from the query to its paged results, and leaves the look of the results to
 * derived classes. StartSearch keeps the query and has the pager reload; RequestPage asks through
 * RequestResults, and the answer comes to OnPage. A first page goes to TakeFirstPage and, if the
 * window is visible, to DoSearch; later ones go through ReadNextHits to AppendHits.
 * search_pending_ and search_abandoned_ carry a search over the user's leaving and coming back.
 * InitWindow has to run first, and has_controls_ tells whether it found what the page needs.
 */
#include "QvClient/frame/search/search_page_base.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/shell/vip_activity_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "QvClient/ui/search/search_rows.h"
#include "platform/base/thread.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kVipTipDelayMs = 200;
constexpr char kSearchPortal[] = "搜索页面";

}  // namespace

CSearchPageBase::CSearchPageBase()
    : pager_(std::make_unique<CPager>(std::bind_front(&CSearchPageBase::RequestPage, this),
                                      std::bind_front(&CSearchPageBase::OnPage, this))) {}

// The list shows the end tip without owning it.
CSearchPageBase::~CSearchPageBase() {
  // HideEndTip uses the tip unchecked, and it is null if InitWindow did not find all the controls.
  if (end_tip_) HideEndTip();
}

void CSearchPageBase::InitWindow() {
  ui::Control* return_button = nullptr;
  ui::Control* return_box = nullptr;
  ui::Control* end_tip = nullptr;
  has_controls_ =
      Require("client", client_) && Require("empty_box", empty_box_) &&
      Require("hot_search_box", hot_search_box_) && Require("search_page_box", search_page_box_) &&
      Require("hot_search_list_box", hot_search_list_box_) &&
      Require("hot_search_items", hot_search_items_) && Require("return", return_button) &&
      Require("return_box", return_box) && Require("end_tip", end_tip);
  if (!has_controls_) return;
  // Taken out of the skin's tree so that this class owns it, and the list can be given it and lose
  // it again with each search.
  end_tip_ = end_tip->GetParent()->Detach(end_tip);
  end_tip_->SetVisible(false);
  return_button->AttachClick(nbase::Bind(&CSearchPageBase::OnReturnClick, this));
  client_->Attach(ui::EventType::kScrollChange,
                  nbase::Bind(&CSearchPageBase::FollowScroll, this, std::ref(*client_),
                              std::ref(*hot_search_box_)));
  hot_search_box_->Attach(ui::EventType::kScrollChange,
                          nbase::Bind(&CSearchPageBase::FollowScroll, this,
                                      std::ref(*hot_search_box_), std::ref(*client_)));
  hot_search_box_->SetAttribute("autohidescroll", "false");
  if (auto* retry = Find("retry_btn")) retry->AttachClick([this] { Retry(); });
  // Called last, so that the derived page can count on the controls. If one is missing, it is not
  // called at all.
  InitPage();
}

// A negative delta is a turn downwards. One made at the very bottom asks for the next page, and
// the message goes on to the base class either way.
LRESULT CSearchPageBase::HandleMessage(const ui::Message& message) {
  // The pager asks nothing while a page is on its way, or once the service has no more.
  if (message.id == WM_MOUSEWHEEL && has_controls_ && message.GetWheelDelta() < 0 &&
      client_->GetScrollPos().y >= client_->GetScrollRange().y) {
    pager_->LoadMore();
  }
  return WindowImplBase::HandleMessage(message);
}

void CSearchPageBase::FollowScroll(ui::ListBox& from, ui::ListBox& to) {
  // Moving the other list raises its own scroll event, which comes back here with the two swapped.
  // The flag ends that inner call at once.
  if (std::exchange(following_scroll_, true)) return;
  to.SetScrollPosY(from.GetScrollPos().y);
  following_scroll_ = false;
  // It is the result list's position that is reported, whichever of the two was scrolled.
  OnResultsScrolled(client_->GetScrollPos().y);
}

void CSearchPageBase::OnPageArgument(const PageArgument& argument) {
  const auto* query = std::get_if<SearchQuery>(&argument);
  if (!query) return;
  StartSearch(query->keyword, static_cast<search::KeywordKind>(query->source), query->portal);
}

// While a search is out, the page shows that it loads. One that was given up when the user left
// is asked for again.
void CSearchPageBase::OnPageShown() {
  // The flag is cleared whichever branch runs. While a search is out nothing is done here, as
  // OnPage calls DoSearch when the answer comes.
  if (std::exchange(search_abandoned_, false) && !search_pending_) {
    StartSearch(keyword_, keyword_kind_, portal_);
  } else if (!search_pending_) {
    DoSearch();
  }
}

// The user went elsewhere: what the search still brings would change a page that is not shown,
// or take the user back to it.
void CSearchPageBase::OnPageHidden() {
  if (!search_pending_) return;
  pager_->Reset();
  // Otherwise OnPage clears this, but the search has just been given up. Left set, it would make
  // OnPageShown wait for an answer instead of asking again.
  search_pending_ = false;
  search_abandoned_ = true;
}

void CSearchPageBase::StartSearch(const WString& keyword, search::KeywordKind kind,
                                  const std::string& portal) {
  search_abandoned_ = false;
  // Retry and OnPageShown pass these members themselves, so the arguments may refer to what is
  // assigned here. Don't change the members before this point.
  keyword_ = keyword;
  keyword_kind_ = kind;
  portal_ = portal;
  search_pending_ = true;
  ShowLoading(true);
  // Comes last, so that the answer finds the pending state set and can clear it.
  pager_->Reload();
}

void CSearchPageBase::Retry() {
  // A retry is reported as coming from the search page, whatever portal the query first came
  // through.
  StartSearch(keyword_, keyword_kind_, kSearchPortal);
}

TaskToken CSearchPageBase::RequestPage(int page, CPager::Completion done) {
  // Pages count from 1. The first goes without a cursor, because GetNextCursor may still return
  // the one of the previous search.
  return RequestResults(page == 1 ? std::string() : GetNextCursor(), std::move(done));
}

void CSearchPageBase::OnPage(const CPager::Page& page) {
  if (!page.IsFirst()) return OnNextPage(page);
  search_pending_ = false;
  ShowLoading(false);
  // TakeFirstPage runs here as an argument, so the results are stored before DoSearch draws them,
  // and are reported even if the page is not visible.
  ReportSearch(portal_, TakeFirstPage(page.body));
  // A page that is not shown yet shows the results when it is.
  if (IsVisible()) DoSearch();
}

void CSearchPageBase::OnNextPage(const CPager::Page& page) {
  const auto answer = ReadNextHits(page.body);
  // A failure, a refusal and an empty page all leave this empty; the answer's state tells them
  // apart below.
  std::vector<search::SearchAlbumStruct> hits;
  if (answer.record()) hits = *answer.record();
  ReportSearch(kSearchPortal, !hits.empty());
  // One that came but does not read is asked for again, as a failed transfer is, at the next turn.
  if (answer.IsFailed() && !page.failed) pager_->AskAgain();
  if (!has_controls_) return;
  if (hits.empty()) {
    // A refusal ends the list as well.
    if (!answer.IsFailed()) {
      // After a failed answer the list stays open, so a later turn of the wheel can ask again.
      pager_->MarkEnd();
      ShowEndTip();
    }
    return;
  }
  // Hits that are cut come again with the next page if AppendHits takes its cursor from the last
  // one kept, as the mixed page does. With a kPageSize of 10 and 12 hits, that is the tenth hit's
  // cursor.
  if (hits.size() > kPageSize) hits.resize(kPageSize);
  AppendHits(std::move(hits));
}

void CSearchPageBase::ReportSearch(const std::string& portal, bool has_hits) const {
  const std::string keyword = nbase::WideToUtf8(keyword_);
  const analytics::KeywordType type = GetKeywordType(keyword_kind_);
  analytics::ReportSearchSuccess(keyword, type, portal, has_hits);
  if (has_hits) analytics::ReportSearchResult(keyword, type, true);
}

// What the page held stays out of reach until the new results come.
void CSearchPageBase::ShowLoading(bool loading) {
  if (auto* box = Find("loading_box")) box->SetVisible(loading);
  // Only the start of loading hides the old content. At its end, ShowResults or ShowEmptyBox
  // decides what appears.
  if (!has_controls_ || !loading) return;
  HideEndTip();
  client_->SetVisible(false);
  empty_box_->SetVisible(false);
}

void CSearchPageBase::ShowResults() {
  empty_box_->SetVisible(false);
  client_->SetVisible(true);
  client_->SetScrollPosY(0);
  HideEndTip();
}

// The tip goes to the end of the list, so cards are added before this call. It must not be in the
// list already: ShowResults takes it out before a rebuild.
void CSearchPageBase::ShowEndTip() {
  if (!pager_->IsAtEnd() || !has_controls_) return;
  end_tip_->SetVisible(true);
  client_->AddUnowned(end_tip_.get());
}

void CSearchPageBase::HideEndTip() {
  end_tip_->SetVisible(false);
  // The tip is often not in the list, as when a new search starts before the end was reached, so
  // the list is asked first.
  if (client_ && client_->GetItemIndex(end_tip_.get()) >= 0) client_->Remove(end_tip_.get());
}

void CSearchPageBase::RequestHotSearchList() {
  // DoSearch asks each time that it runs; dropping the earlier request leaves only the latest to
  // fill the list.
  hot_list_.CancelTaskTokens();
  hot_list_.AddTaskToken(CDataCenter::GetInstance().RequestHotSearchList(
      GetLoginToken(), 1, GetHotListSize(),
      CDataCenter::Parsed(search::search_parser::ReadHotSearchList,
                          std::bind_front(&CSearchPageBase::OnHotSearchListResponse, this))));
}

void CSearchPageBase::OnHotSearchListResponse(
    const api::Reply<std::vector<search::HotSearchItem>>& answer) {
  // Without a record or any item, the rows of the last good answer stay.
  if (!answer.record()) {
    LOG(WARNING) << "CSearchPageBase hot search list responde empty.";
    return;
  }
  const std::vector<search::HotSearchItem>& items = *answer.record();
  if (items.empty()) {
    LOG(WARNING) << "CSearchPageBase hot search list responde no item.";
    return;
  }
  FillHotSearchList(items);
}

void CSearchPageBase::FillHotSearchList(const std::vector<search::HotSearchItem>& items) {
  if (!has_controls_) return;
  const int existing = hot_search_items_->GetCount();
  // Rows are hidden and not removed: the first ones are filled again below, and those left over
  // stay hidden. With 10 rows and 12 items, ten are reused and two added.
  for (int i = 0; i < existing; ++i) hot_search_items_->GetItemAt(i)->SetVisible(false);

  int shown = 0;
  bool reusing = true;
  for (const search::HotSearchItem& item : items) {
    if (item.dramaId == 0) continue;
    CSearchHotlistAlbumBox* row = nullptr;
    if (reusing && shown < existing) {
      row = dynamic_cast<CSearchHotlistAlbumBox*>(hot_search_items_->GetItemAt(shown));
      // An item of another type ends the reuse, and from there on new rows are added at the end.
      reusing = row != nullptr;
    }
    if (!row) row = hot_search_items_->Add(std::make_unique<CSearchHotlistAlbumBox>());
    row->SetVisible(true);
    search::HotSearchItem ranked = item;
    // The rank counts the rows shown, not the entries received: ids 5, 0 and 9 give ranks 1 and 2,
    // with the 0 skipped.
    ranked.rank = ++shown;
    row->SetHotItem(ranked);
    analytics::ReportContentExposureFromSection(item.title, std::to_string(item.dramaId),
                                                kSearchExposurePage, kSearchRecommendGroup,
                                                kSearchAllSection, kLongVideoContent, "");
  }
  // Edition A enlarges the row under the pointer.
  const auto panel = [](std::string_view name) {
    return ui::GetClassFigure("search_hot_panel", name);
  };
  const int extra =
      GetEdition().has_growing_hot_rows && shown > 0 ? panel("enlargedrow") - panel("row") : 0;
  // Room for one enlarged row is always included, so the box keeps its height as the pointer
  // moves. With rows of 40, an enlarged row of 100 and a frame of 60, 15 rows take 15 * 40 + 60 +
  // 60 = 720.
  hot_search_list_box_->SetFixedHeight(shown * panel("row") + panel("frame") + extra);
}

bool CSearchPageBase::HasSpacer() const {
  // A second item is taken to be the spacer, which rests on the skin putting a single item in this
  // box. SetSpacerHeight and RemoveSpacer use index 1 for the same reason.
  return hot_search_box_ && hot_search_box_->GetCount() > 1;
}

void CSearchPageBase::SetSpacerHeight(int height) {
  if (!hot_search_box_) return;
  if (!HasSpacer()) hot_search_box_->Add(std::make_unique<ui::Control>());
  hot_search_box_->GetItemAt(1)->SetFixedHeight(height);
}

void CSearchPageBase::RemoveSpacer() {
  if (HasSpacer()) hot_search_box_->RemoveAt(1);
}

void CSearchPageBase::PostLater(int delay_ms, std::function<void()> task) {
  nbase::ThreadManager::PostDelayedTask(kThreadUi, ToWeakCallback(std::move(task)),
                                        nbase::Milliseconds(delay_ms));
}

void CSearchPageBase::ShowVipActivityTip(const search::VipActivityTipsStruct& tips) {
  if (tips.activityType != "VIP" || tips.tipsType == "NO") return;
  // The tips are copied, because the caller's may be part of a result that a new search replaces
  // before the delay is over.
  PostLater(kVipTipDelayMs, [tips] {
    if (tips.tipsType == "NO") return;
    if (auto* main = CInterfaceComponent::GetMainInterface()) {
      CSearchVIPActivityWindow::ShowOver(*main, tips);
    }
  });
}

void CSearchPageBase::OnReturnClick() {
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->ShowPreviousPage();
}

void CSearchPageBase::ShowEmptyBox(Outcome outcome) {
  struct View {
    Outcome outcome;
    const char* icon;
    const char16_t* text;
  };
  static constexpr View kViews[] = {
      {Outcome::kNoHits, "empty_box", u"暂无搜索结果哦"},
      {Outcome::kRefused, "warning", u"暂时无法搜索这个词，换一个试试"},
      {Outcome::kOffline, "offline", u"网络连接失败，请检查网络后重试"},
  };
  HideEndTip();
  empty_box_->SetVisible(true);
  client_->SetVisible(false);
  // The spacer was sized for the results; without them it would leave blank space to scroll
  // through.
  RemoveSpacer();
  // The hot list stood where the results were scrolled to.
  hot_search_box_->SetScrollPosY(0);
  // kHits is not in the table and would leave the previous picture and text, so callers pass
  // another outcome.
  for (const View& view : kViews) {
    if (view.outcome != outcome) continue;
    if (auto* picture = Find<ui::Label>("empty_picture")) picture->SetIcon(view.icon);
    if (auto* text = Find<ui::Label>("empty_text")) text->SetText(view.text);
  }
  if (auto* retry = Find("retry_btn")) retry->SetVisible(outcome == Outcome::kOffline);
}

// The kind may come from a plain number that OnPageArgument casts, so the default also takes
// values that no enumerator has.
analytics::KeywordType CSearchPageBase::GetKeywordType(search::KeywordKind kind) {
  switch (kind) {
    case search::KeywordKind::kHistory:
      return analytics::KeywordType::kHistory;
    case search::KeywordKind::kSuggestion:
      return analytics::KeywordType::kSuggestion;
    default:
      return analytics::KeywordType::kTyped;
  }
}
