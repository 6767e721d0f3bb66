/*
 * Lays out mixed search results as a list of cards beside the hot list. The base class fetches the
 * pages: TakeFirstPage reads the first into result_, DoSearch and Load build the cards from it,
 * and AppendHits adds the hits of later pages to both. next_cursor_ moves on with each page and
 * goes back to the service through RequestResults. AdjustLayout picks the widths and the cards'
 * mode from the window's width, then sizes the spacer in the hot list's column to suit the cards.
 */
#include "QvClient/frame/search/mixed_search_page_window.h"

#include <glog/logging.h>

#include <set>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/page_id.h"
#include "QvClient/ui/search/search_album_box.h"
#include "QvClient/ui/search/search_cards.h"
#include "QvClient/ui/search/search_rows.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kScrollTopDelayMs = 10;
constexpr int kExposureReach = 150;
constexpr char kResultPage[] = "搜索结果页";
constexpr char kResultChannel[] = "综合";

int PageFigure(std::string_view name) {
  return ui::GetClassFigure("search_mixed_page", name);
}

// The page's and the list's widths.
struct Widths {
  int page;
  int list;
};
// The mode is the front part of the figure names: "wide" reads "widepage" and "widelist".
Widths WidthsOf(std::string_view mode) {
  const std::string name(mode);
  return {PageFigure(name + "page"), PageFigure(name + "list")};
}

// With a panel of 600, cards of 1500 give 900, so panel and spacer together are as high as the
// cards. Cards of 600 or less give the panel's own 600.
int SpacerHeight(int cards) {
  const int panel = ui::GetClassFigure("search_hot_panel", "height");
  return cards > panel ? cards - panel : panel;
}

std::string KeywordTypeText(search::KeywordKind kind) {
  switch (kind) {
    case search::KeywordKind::kHistory:
      return "历史";
    case search::KeywordKind::kSuggestion:
      return "联想内容";
    default:
      return "完整输入";
  }
}

}  // namespace

CMixedSearchPageWindow::CMixedSearchPageWindow()
    : precise_card_(std::make_unique<CSearchPreciseCardBox>()),
      series_card_(std::make_unique<CSearchTabsCardBox>()),
      recommend_card_(std::make_unique<CSearchTabsRecommendCardBox>()) {}

// The list shows the kept cards without owning them.
CMixedSearchPageWindow::~CMixedSearchPageWindow() {
  // The card members are destroyed right after this body and before the base class, so the list
  // has to let go of them first.
  if (HasControls()) client_->RemoveAll();
}

void CMixedSearchPageWindow::InitPage() {
  client_->Attach(ui::EventType::kResize,
                  nbase::Bind(&CMixedSearchPageWindow::OnListResized, this));
}

TaskToken CMixedSearchPageWindow::RequestResults(const std::string& cursor,
                                                 CPager::Completion done) {
  return CDataCenter::GetInstance().RequestMixedSearch(
      GetLoginToken(), GetKeyword(), cursor, static_cast<int>(kPageSize), std::move(done));
}

bool CMixedSearchPageWindow::TakeFirstPage(std::string_view body) {
  const auto answer = search::search_parser::ReadMixedSearchResult(body);
  // An answer without a record becomes an empty result. outcome_ keeps the reason, which Load
  // needs to choose the empty view.
  search::MixedSearchResultStruct result =
      answer.record() ? *answer.record() : search::MixedSearchResultStruct();
  // A longer answer is cut to the page that was asked for, and the next one follows what shows.
  if (result.fuzzySeasonList.size() > kPageSize) result.fuzzySeasonList.resize(kPageSize);
  result.keyword = GetKeyword();
  result.keywordKind = GetKeywordKind();
  outcome_ = GetOutcome(answer, !result.IsEmpty());
  SetSearchParam(result);
  return !result_.IsEmpty();
}

api::Reply<std::vector<search::SearchAlbumStruct>> CMixedSearchPageWindow::ReadNextHits(
    std::string_view body) const {
  return search::search_parser::ReadMixedSearchResult(body).Map(
      [](const search::MixedSearchResultStruct& result) { return result.fuzzySeasonList; });
}

void CMixedSearchPageWindow::SetSearchParam(const search::MixedSearchResultStruct& result) {
  result_ = result;
  // Each hit carries the cursor for what follows it, so the last one held marks where the next
  // page starts.
  next_cursor_ = result.fuzzySeasonList.empty() ? "" : result.fuzzySeasonList.back().searchAfter;
}

void CMixedSearchPageWindow::DoSearch() {
  if (!HasControls()) return;
  // This also runs when the page is shown again with no search out, so everything is built from
  // the held result_ and not from a fresh answer.
  Load();
  ShowVipActivityTip(result_.activityTips);
  RequestHotSearchList();
}

void CMixedSearchPageWindow::Load() {
  keyword_text_ = nbase::WideToUtf8(result_.keyword);
  keyword_type_text_ = KeywordTypeText(result_.keywordKind);
  // AddCards puts the same three card objects in again, so they must leave the list first.
  client_->RemoveAll();
  if (result_.IsEmpty()) {
    LOG(INFO) << "CMixedSearchPageWindow search page data is empty.";
    // ShowEmptyBox has no view for kHits, so an empty result with that outcome is shown as
    // kNoHits.
    ShowEmptyBox(outcome_ == Outcome::kHits ? Outcome::kNoHits : outcome_);
    return;
  }
  ShowResults();
  AddCards();
  AddFuzzyResults(result_.fuzzySeasonList);
  // Comes after the hits so that the tip stands last. It does nothing until the pager is at its
  // end.
  ShowEndTip();
  // Forced, because new cards need their mode and the spacer its height even if the width has not
  // changed.
  AdjustLayout(GetSize().width, true);
  // ShowResults scrolled to the top before the cards were added; this does it again after them.
  PostLater(kScrollTopDelayMs, [this] { client_->SetScrollPosY(0); });
}

void CMixedSearchPageWindow::AddCards() {
  // The card objects outlive a search, so each is reset before it takes the new data.
  const auto add = [&](CCustomBaseBox& card, const char* group) {
    client_->AddUnowned(&card);
    card.Reset();
    card.SetPlaySource({kResultPage, group, "", kResultChannel});
  };
  if (!result_.seasonList.empty()) {
    add(*precise_card_, "");
    precise_card_->SetSearchKeyword(keyword_text_, keyword_type_text_);
    precise_card_->SetCardData(result_.seasonList);
  }
  if (!result_.seriesList.empty()) {
    add(*series_card_, "系列剧");
    series_card_->SetSearchKeyword(keyword_text_, keyword_type_text_);
    series_card_->SetCardData(result_.seriesList);
  }
  if (!result_.preciseRecommendList.empty()) {
    add(*recommend_card_, result_.seriesList.empty() ? "非系列剧相关推荐" : "系列剧相关推荐");
    recommend_card_->SetNoSeriesResult(result_.seasonList.empty() && result_.seriesList.empty());
    recommend_card_->SetSearchKeyword(keyword_text_, keyword_type_text_);
    recommend_card_->SetCardData(result_.preciseRecommendList, result_.preciseOperationRecommend);
  }
}

void CMixedSearchPageWindow::AddFuzzyResults(const std::vector<search::SearchAlbumStruct>& hits) {
  for (const search::SearchAlbumStruct& hit : hits) {
    if (hit.id <= 0) continue;
    auto card = std::make_unique<CSearchAlbumBox>(CSearchAlbumBox::Kind::kListEntry);
    card->SetSourceChannel("");
    card->SetSourcePage(kResultPage);
    card->SetPlaySource({kResultPage, "", "", kResultChannel});
    card->SetSearchKeyword(keyword_text_, keyword_type_text_);
    // The list owns the card from here on and card is empty, so the rest goes through the returned
    // pointer.
    CSearchAlbumBox* shown = client_->Add(std::move(card));
    shown->SetAlbumData(hit);
    shown->SetDisplayMode(display_mode_);
  }
}

void CMixedSearchPageWindow::OnSize(SizeType, ui::Size size) {
  AdjustLayout(size.width, false);
}

void CMixedSearchPageWindow::AdjustLayout(int width, bool force) {
  if (!HasControls()) return;
  const int mode = width < PageFigure("widefrom") ? 2 : 1;
  if (mode == 2 &&
      std::exchange(narrow_width_, width >= PageFigure("narrowfrom")) != narrow_width_) {
    force = true;
  }
  if (mode == display_mode_ && !force) return;
  // If widefrom were 1200 and narrowfrom 1000, a width of 1300 would give "wide", 1100 "narrow"
  // and 900 "narrowest". The last two share mode 2 and differ in their widths alone.
  const Widths widths = WidthsOf(mode == 1 ? "wide" : narrow_width_ ? "narrow" : "narrowest");
  search_page_box_->SetFixedWidth(widths.page);
  client_->SetFixedWidth(widths.list);

  int sum = 0;
  for (auto* card : client_->GetItems<CCustomBaseBox>()) sum += card->ApplyDisplayMode(mode);
  if (client_->GetCount() == 0) return;
  SetSpacerHeight(SpacerHeight(sum));
  display_mode_ = mode;
}

void CMixedSearchPageWindow::OnListResized() {
  // ShowEmptyBox removes the spacer, and a resize of the list must not bring it back.
  if (!HasSpacer()) return;
  SetSpacerHeight(SpacerHeight(client_->GetHeight() + client_->GetMargin().top));
}

// Reports the cards that scroll into the window.
void CMixedSearchPageWindow::OnResultsScrolled(int y) {
  const int height = GetSize().height;
  for (auto* card : client_->GetItems<CCustomBaseBox>()) {
    const int top = card->GetPos().top;
    // The first test leaves out cards that already reached 150 into the window before scrolling.
    // In a window 800 high, a card at 900 is reported from y = 251 on, as 900 - 251 + 150 = 799.
    // The in-view flag keeps it from being reported again at the next scroll step.
    if (top + kExposureReach >= height && top - y + kExposureReach < height && !card->IsInView()) {
      card->OnEnterView();
      card->SetInView(true);
    }
  }
}

LRESULT CMixedSearchPageWindow::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case UWM_SEARCH_HOT_ROW_HOVER:
      // A wparam of 1 says that the pointer left the row; lparam is the row's index.
      OnHotRowHover(message.wparam == 1, static_cast<int>(message.lparam));
      return 0;
    case UWM_SEARCH_RELAYOUT:
      AdjustLayout(GetSize().width, true);
      return 0;
  }
  return CSearchPageBase::HandleMessage(message);
}

// The row under the pointer shows its poster and tags; the others are compact.
void CMixedSearchPageWindow::OnHotRowHover(bool left, int index) {
  if (!HasControls()) return;
  const auto rows = hot_search_items_->GetItems<CSearchHotlistAlbumBox>();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    CSearchHotlistAlbumBox* row = rows[i];
    // A leave folds its own row only, and an enter folds the others. Moving from row 1 to row 2
    // therefore ends with row 2 enlarged, whichever message comes first.
    if (left) {
      if (i != index) continue;
      row->SetDisplayMode(CSearchHotlistAlbumBox::kCompact);
      return;
    }
    if (i == index) {
      row->SetDisplayMode(CSearchHotlistAlbumBox::kRich);
    } else if (row->GetDisplayMode() != CSearchHotlistAlbumBox::kCompact) {
      row->SetDisplayMode(CSearchHotlistAlbumBox::kCompact);
    }
  }
}

// The cards shown stay, and so does the list's position.
void CMixedSearchPageWindow::AppendHits(std::vector<search::SearchAlbumStruct> hits) {
  // The cursor is the service's, repeats or not: a page of repeats must not be asked for again.
  next_cursor_ = hits.back().searchAfter;
  // The hits must not be empty, as back() above needs one; OnNextPage returns before this call
  // when there are none.
  std::vector<search::SearchAlbumStruct>& held = result_.fuzzySeasonList;
  std::set<std::int64_t> held_ids;
  for (const search::SearchAlbumStruct& hit : held) held_ids.insert(hit.id);
  const std::size_t count = hits.size();
  // With ids 7 and 8 held, a page of 8 and 9 adds a card for 9 only.
  std::erase_if(hits,
                [&](const search::SearchAlbumStruct& hit) { return held_ids.contains(hit.id); });
  if (hits.size() != count) LOG(WARNING) << "CMixedSearchPageWindow search result repeats.";
  // Read before the insert. If nothing was held, the empty view is up, and only Load replaces it
  // with the list.
  const bool was_empty = result_.IsEmpty();
  held.insert(held.end(), hits.begin(), hits.end());
  if (was_empty) return Load();
  AddFuzzyResults(hits);
  AdjustLayout(GetSize().width, true);
}
