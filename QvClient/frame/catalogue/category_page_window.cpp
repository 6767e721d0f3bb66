#include "QvClient/frame/catalogue/category_page_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/ui/catalogue/category_filter_box.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kPageSize = 40;

// A card is `ratio` times as high as it is wide, and `extraheight` more: figures of the theme.
constexpr char kCardClass[] = "category_card";

}  // namespace

CCategoryPageWindow::CCategoryPageWindow()
    : pager_(std::bind_front(&CCategoryPageWindow::RequestFilterSearch, this),
             std::bind_front(&CCategoryPageWindow::OnFilterSearchResponse, this)) {}

std::string CCategoryPageWindow::GetWindowClassName() const {
  return EditionName("MainCategoryWindow");
}

std::unique_ptr<ui::Control> CCategoryPageWindow::CreateControl(std::string_view element) {
  if (element != "CategoryFilterBox") return CRankListPageWindow::CreateControl(element);
  return std::make_unique<CCategoryFilterBox>([this] { pager_.Reload(); });
}

void CCategoryPageWindow::InitWindow() {
  CRankListPageWindow::InitWindow();
  // A bar that unfolds holds the summary as its "unfold_filter"; without one, that is the button
  // and the summary is a label of its own.
  unfold_button_ = Find("unfold_filter_btn_box");
  summary_ = Find<ui::Label>(unfold_button_ ? "unfold_filter" : "selected_filters");
  if (!unfold_button_) unfold_button_ = Find("unfold_filter");
  has_controls_ = list() && Require("filter_box", filter_box_) &&
                  Require("empty_box", empty_box_) && Require("unfolded_top_gap", summary_gap_) &&
                  summary_ && unfold_button_ && failure_.Attach(*GetRoot(), [this] { Retry(); });
  if (!has_controls_) return;

  list()->Attach(ui::EventType::kScrollChange,
                 nbase::Bind(&CCategoryPageWindow::UpdateFoldSummary, this));
  unfold_button_->AttachClick([this] { SetFilterFolded(false); });
  fold_button_ = Find("fold_filter");
  if (fold_button_) fold_button_->AttachClick([this] { SetFilterFolded(true); });
}

LRESULT CCategoryPageWindow::HandleMessage(const ui::Message& message) {
  const bool wheels_down = message.id == WM_MOUSEWHEEL && message.GetWheelDelta() < 0;
  if (wheels_down && has_controls_ && list()->IsAtEnd()) pager_.LoadMore();
  return CRankListPageWindow::HandleMessage(message);
}

void CCategoryPageWindow::OnSize(SizeType type, ui::Size size) {
  if (!has_controls_) return;
  filter_box_->RelayoutFilterRows(size.width);
  PlaceEmptyBox();
  CRankListPageWindow::OnSize(type, size);
  UpdateFoldSummary();
}

GridLayout CCategoryPageWindow::ComputeGridLayout(int page_width) const {
  const auto ratio = static_cast<float>(ui::GetClassNumber(kCardClass, "ratio"));
  GridLayout layout = ComputeItemLayout(page_width, ratio);
  layout.item_size.height += ui::GetClassFigure(kCardClass, "extraheight");
  return layout;
}

void CCategoryPageWindow::LabelRow(CCustomBaseBox& row) const {
  row.SetSourceChannel("全部分类");
  row.SetSourcePage("首页");
  row.SetPlaySource({.page = "剧集全部分类页"});
}

void CCategoryPageWindow::Reload() {
  if (!has_controls_) return;
  SetFilterFolded(false);
  filter_request_.CancelTaskTokens();
  filter_request_.AddTaskToken(CDataCenter::GetInstance().RequestDramaFilter(
      CDataCenter::Parsed(channel::drama_filter_parser::ReadFilter,
                          std::bind_front(&CCategoryPageWindow::OnFilterResponse, this))));
}

void CCategoryPageWindow::OnFilterResponse(
    const api::Reply<std::vector<channel::DramaFilterStruct>>& answer) {
  // Filters that came before are still good: the page goes on with them.
  if (!answer.record() || answer.record()->empty()) {
    if (!has_filters_) ShowFailure(/*of_filters=*/true);
    return;
  }
  const std::vector<channel::DramaFilterStruct>& filters = *answer.record();
  has_filters_ = true;
  filters_failed_ = false;
  list()->SetVisible(true);
  filter_box_->BuildFilterRows(filters, GetSize().width);
  PlaceEmptyBox();
  pager_.Reload();
}

TaskToken CCategoryPageWindow::RequestFilterSearch(int page, CPager::Completion done) {
  channel::DramaFilterQueryStruct query = filter_box_->GetQuery();
  query.page = page;
  query.rows = kPageSize;
  return CDataCenter::GetInstance().RequestDramaFilterSearch(
      channel::drama_filter_parser::SerializeFilterQuery(query), std::move(done));
}

// A later page that fails leaves the grid as it is, and the wheel asks for it again.
void CCategoryPageWindow::OnFilterSearchResponse(const CPager::Page& page) {
  const auto answer = pager_.Read(page, channel::drama_filter_parser::ReadFilteredDrama);
  const std::vector<channel::AlbumStruct>* albums = answer.record();
  if (!albums) {
    if (page.IsFirst()) ShowFailure(/*of_filters=*/false);
    return;
  }
  failure_.Hide();
  if (page.IsFirst()) {
    ClearGrid();
    albums_.RecycleAllBoxes();
  }
  for (const auto& album : *albums) {
    if (album.dramaId == 0) continue;
    CAlbumBox* card = albums_.TakeRecycledBox();
    card->ShowTagRow();
    PushBox(card);
    card->SetAlbumData(album);
  }
  empty_box_->SetVisible(albums_.boxes_in_use().empty());
  ExposeRows();
}

void CCategoryPageWindow::ShowFailure(bool of_filters) {
  filters_failed_ = of_filters;
  pager_.Reset();
  ClearGrid();
  albums_.RecycleAllBoxes();
  list()->SetVisible(!of_filters);
  empty_box_->SetVisible(false);
  failure_.ShowFailure();
  PlaceEmptyBox();
}

void CCategoryPageWindow::Retry() {
  if (filters_failed_) return Reload();
  pager_.Reload();
}

void CCategoryPageWindow::SetFilterFolded(bool folded) {
  // The rows are scrolled away where the list is long enough for that, and hidden otherwise.
  const int height = filter_box_->GetFixedHeight();
  const bool scrolls_away = folded && list()->GetScrollRange().y > height;
  filter_box_->SetVisible(!folded || scrolls_away);
  list()->SetScrollPosY(scrolls_away ? height : 0);
  PlaceEmptyBox();
  UpdateFoldSummary();
  ExposeRows();
}

void CCategoryPageWindow::UpdateFoldSummary() {
  const bool folded =
      !filter_box_->IsVisible() || list()->GetScrollPos().y >= filter_box_->GetFixedHeight();
  if (folded) summary_->SetText(filter_box_->GetSummary());
  summary_->SetVisible(folded);
  summary_gap_->SetVisible(folded);
  unfold_button_->SetVisible(folded);
  if (fold_button_) fold_button_->SetVisible(!folded);
}

void CCategoryPageWindow::PlaceEmptyBox() {
  const bool under_filters = list()->IsVisible() && filter_box_->IsVisible();
  const ui::Insets margin = {0, under_filters ? filter_box_->GetFixedHeight() : 0, 0, 0};
  empty_box_->SetMargin(margin);
  if (ui::Control* failure = Find("load_failure")) failure->SetMargin(margin);
}
