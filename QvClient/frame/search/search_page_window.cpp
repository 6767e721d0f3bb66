#include "QvClient/frame/search/search_page_window.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/page_id.h"
#include "QvClient/ui/search/search_album_box.h"
#include "platform/kit/controls.h"

namespace {

constexpr int kPageSize = 10;
constexpr int kCardHeight = 264;
constexpr int kRelayoutDelayMs = 50;
constexpr int kRestoreScrollDelayMs = 20;
constexpr char kResultPage[] = "搜索结果页";
constexpr char kSearchPortal[] = "搜索页面";

// The widths from which each display mode holds, and the page's width in it.
struct ModeWidth {
  int from;
  int page_width;
};
constexpr ModeWidth kModes[] = {{1348, 1288}, {1128, 1068}, {0, 812}};

// The right column reaches as far down as the cards; below three it keeps the panel's height.
int SpacerHeight(int count) {
  const int cards = count * kCardHeight;
  return cards > 686 ? cards - 686 : 686;
}

}  // namespace

void CSearchPageWindow::StartSearch(const WString& keyword, SearchSource source,
                                    const std::string& portal) {
  ForgetEarlierSearches();
  result_.keyword = keyword;
  result_.keywordKind = static_cast<search::KeywordKind>(source);
  OwnFirstPage(CDataCenter::GetInstance().Search(
      GetLoginToken(), keyword, "", kPageSize,
      [this, portal](const std::string& body) { OnFirstPage(body, portal); }));
}

void CSearchPageWindow::Retry() {
  StartSearch(result_.keyword, static_cast<SearchSource>(result_.keywordKind), kSearchPortal);
}

void CSearchPageWindow::OnFirstPage(const std::string& body, const std::string& portal) {
  search::SearchResultStruct result =
      body.empty() ? search::SearchResultStruct() : search::search_parser::ParseSearchResult(body);
  result.keyword = result_.keyword;
  result.keywordKind = result_.keywordKind;
  outcome_ = GetOutcome(body, !result.searchDramaList.empty());
  SetSearchParam(result);
  ReportSearch(portal, !result_.searchDramaList.empty());
  PresentFirstPage();
}

void CSearchPageWindow::ReportSearch(const std::string& portal, bool has_hits) const {
  const std::string keyword = nbase::WideToUtf8(result_.keyword);
  const analytics::KeywordType type = GetKeywordType(result_.keywordKind);
  analytics::ReportSearchSuccess(keyword, type, portal, has_hits);
  if (has_hits) analytics::ReportSearchResult(keyword, type, true);
}

void CSearchPageWindow::SetSearchParam(const search::SearchResultStruct& result) {
  result_ = result;
}

void CSearchPageWindow::DoSearch() {
  if (!HasControls()) return;
  ForgetNextPages();
  LoadSearchResults(result_.searchDramaList);
  ShowVipActivityTip(result_.activityTips);
  RequestHotSearchList();
  ResetPaging();
}

void CSearchPageWindow::LoadSearchResults(const std::vector<search::SearchAlbumStruct>& hits) {
  if (hits.empty()) {
    LOG(INFO) << "CSearchPageWindow search page data is empty.";
    ShowEmptyBox(outcome_ == Outcome::kHits ? Outcome::kNoHits : outcome_);
    return;
  }
  empty_box_->SetVisible(false);
  client_->SetVisible(true);
  client_->RemoveAll();
  client_->SetScrollPosY(0);
  for (const search::SearchAlbumStruct& hit : hits) {
    if (hit.id <= 0) continue;
    auto* card = client_->Add(std::make_unique<CSearchAlbumBox>(CSearchAlbumBox::Kind::kListEntry));
    card->SetSourceChannel("");
    card->SetSourcePage(kResultPage);
    card->SetAlbumData(hit);
  }
  // Hits without a card count, as the service meant them to.
  SetSpacerHeight(SpacerHeight(static_cast<int>(hits.size())));
  PostLater(kRelayoutDelayMs, [this] { AdjustLayout(GetSize().width, true); });
}

void CSearchPageWindow::OnSize(SizeType, ui::Size size) {
  AdjustLayout(size.width, false);
}

void CSearchPageWindow::AdjustLayout(int width, bool force) {
  if (!HasControls()) return;
  int mode = 0;
  while (width < kModes[mode].from) ++mode;
  if (mode == display_mode_ && !force) return;
  search_page_box_->SetFixedWidth(kModes[mode].page_width);
  if (client_->GetCount() == 0) return;
  for (int i = 0; i < client_->GetCount(); ++i) {
    if (auto* card = dynamic_cast<CCustomBaseBox*>(client_->GetItemAt(i))) {
      card->ApplyDisplayMode(mode);
    }
  }
  if (HasSpacer()) SetSpacerHeight(SpacerHeight(static_cast<int>(result_.searchDramaList.size())));
  display_mode_ = mode;
}

void CSearchPageWindow::LoadMoreResults() {
  if (result_.keyword.empty()) {
    SetLoading(false);
    return;
  }
  const std::string after =
      result_.searchDramaList.empty() ? "" : result_.searchDramaList.back().searchAfter;
  OwnNextPage(CDataCenter::GetInstance().Search(
      GetLoginToken(), result_.keyword, after, kPageSize,
      [this](const std::string& body) { OnSearchResponse(body); }));
}

void CSearchPageWindow::OnSearchResponse(const std::string& body) {
  SetLoading(false);
  if (!HasControls()) return;
  search::SearchResultStruct page;
  if (!body.empty()) {
    page = search::search_parser::ParseSearchResult(body);
    // A refusal ends the list as well; a failed transfer is asked for again at the next turn.
    if (page.searchDramaList.empty()) SetEndReached();
  }
  ReportSearch(kSearchPortal, !page.searchDramaList.empty());
  if (page.searchDramaList.empty()) return;

  auto& held = result_.searchDramaList;
  held.insert(held.end(), page.searchDramaList.begin(), page.searchDramaList.end());
  const int position = client_->GetScrollPos().y;
  LoadSearchResults(held);
  // Set back at once, so that nothing jumps, and again once the cards have their heights.
  UpdateLayout();
  client_->SetScrollPosY(position);
  PostLater(kRestoreScrollDelayMs, [this, position] { client_->SetScrollPosY(position); });
}
