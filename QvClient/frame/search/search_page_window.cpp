#include "QvClient/frame/search/search_page_window.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/search/search_album_box.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kRelayoutDelayMs = 50;
constexpr char kResultPage[] = "搜索结果页";

int PageFigure(std::string_view name) {
  return ui::GetClassFigure("search_result_page", name);
}

// The widths from which each display mode holds, and the page's width in it.
struct ModeWidth {
  int from;
  int page_width;
};
ModeWidth ModeOf(int mode) {
  switch (mode) {
    case 0:
      return {PageFigure("firstfrom"), PageFigure("firstwidth")};
    case 1:
      return {PageFigure("secondfrom"), PageFigure("secondwidth")};
    default:
      return {0, PageFigure("thirdwidth")};
  }
}

// The right column reaches as far down as the cards; below three it keeps the panel's height.
int SpacerHeight(std::size_t count) {
  const int cards = static_cast<int>(count) * PageFigure("cardheight");
  const int panel = ui::GetClassFigure("search_hot_panel", "height");
  return cards > panel ? cards - panel : panel;
}

}  // namespace

TaskToken CSearchPageWindow::RequestResults(const std::string& cursor, CPager::Completion done) {
  return CDataCenter::GetInstance().Search(GetLoginToken(), GetKeyword(), cursor,
                                           static_cast<int>(kPageSize), std::move(done));
}

std::string CSearchPageWindow::GetNextCursor() const {
  return result_.searchDramaList.empty() ? "" : result_.searchDramaList.back().searchAfter;
}

bool CSearchPageWindow::TakeFirstPage(std::string_view body) {
  const auto answer = search::search_parser::ReadSearchResult(body);
  search::SearchResultStruct result =
      answer.record() ? *answer.record() : search::SearchResultStruct();
  // A longer answer is cut to the page that was asked for.
  if (result.searchDramaList.size() > kPageSize) result.searchDramaList.resize(kPageSize);
  result.keyword = GetKeyword();
  result.keywordKind = GetKeywordKind();
  outcome_ = GetOutcome(answer, !result.searchDramaList.empty());
  SetSearchParam(result);
  return !result_.searchDramaList.empty();
}

api::Reply<std::vector<search::SearchAlbumStruct>> CSearchPageWindow::ReadNextHits(
    std::string_view body) const {
  return search::search_parser::ReadSearchResult(body).Map(
      [](const search::SearchResultStruct& result) { return result.searchDramaList; });
}

void CSearchPageWindow::SetSearchParam(const search::SearchResultStruct& result) {
  result_ = result;
}

void CSearchPageWindow::DoSearch() {
  if (!HasControls()) return;
  LoadSearchResults();
  ShowVipActivityTip(result_.activityTips);
  RequestHotSearchList();
}

void CSearchPageWindow::LoadSearchResults() {
  const std::vector<search::SearchAlbumStruct>& hits = result_.searchDramaList;
  client_->RemoveAll();
  if (hits.empty()) {
    LOG(INFO) << "CSearchPageWindow search page data is empty.";
    ShowEmptyBox(outcome_ == Outcome::kHits ? Outcome::kNoHits : outcome_);
    return;
  }
  ShowResults();
  AddCards(hits);
  ShowEndTip();
  PostLater(kRelayoutDelayMs, [this] { AdjustLayout(GetSize().width, true); });
}

// Hits without a card count for the spacer, as the service meant them to.
void CSearchPageWindow::AddCards(const std::vector<search::SearchAlbumStruct>& hits) {
  for (const search::SearchAlbumStruct& hit : hits) {
    if (hit.id <= 0) continue;
    auto* card = client_->Add(std::make_unique<CSearchAlbumBox>(CSearchAlbumBox::Kind::kListEntry));
    card->SetSourceChannel("");
    card->SetSourcePage(kResultPage);
    card->SetAlbumData(hit);
    card->ApplyDisplayMode(display_mode_);
  }
  SetSpacerHeight(SpacerHeight(result_.searchDramaList.size()));
}

// The cards shown stay, and so does the list's position.
void CSearchPageWindow::AppendHits(std::vector<search::SearchAlbumStruct> hits) {
  auto& held = result_.searchDramaList;
  held.insert(held.end(), hits.begin(), hits.end());
  if (held.size() == hits.size()) ShowResults();
  AddCards(hits);
}

void CSearchPageWindow::OnSize(SizeType, ui::Size size) {
  AdjustLayout(size.width, false);
}

void CSearchPageWindow::AdjustLayout(int width, bool force) {
  if (!HasControls()) return;
  int mode = 0;
  while (width < ModeOf(mode).from) ++mode;
  if (mode == display_mode_ && !force) return;
  search_page_box_->SetFixedWidth(ModeOf(mode).page_width);
  if (client_->GetItems<CCustomBaseBox>().empty()) return;
  for (auto* card : client_->GetItems<CCustomBaseBox>()) card->ApplyDisplayMode(mode);
  if (HasSpacer()) SetSpacerHeight(SpacerHeight(result_.searchDramaList.size()));
  display_mode_ = mode;
}
