#include "QvClient/frame/catalogue/qv_rank_list_page_window.h"

#include "QvClient/data/config/edition.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kMaxEntries = 60;

// The page's figures, the theme's: a card's height for its width, and the gap under the title
// with and without a line of tabs.
constexpr char kFigures[] = "qv_rank_page";

}  // namespace

CQvRankListPageWindow::CQvRankListPageWindow(const channel::TopListStruct& rank_list)
    : tag_bar_(rank_list, kMaxEntries,
               std::bind_front(&CQvRankListPageWindow::LoadRankAlbums, this)) {}

std::string CQvRankListPageWindow::GetWindowClassName() const {
  return EditionName("MainRankListPageWindow");
}

void CQvRankListPageWindow::InitWindow() {
  CRankListPageWindow::InitWindow();
  ui::Label* title = nullptr;
  ui::Control* gap = nullptr;
  has_controls_ = list() && Require("page_title", title) && Require("title_bottom_gap", gap) &&
                  tag_bar_.Attach(*this);
  if (!has_controls_) return;

  title->SetText(nbase::Utf8ToWide(tag_bar_.rank_list().name));
  const bool has_choice = tag_bar_.rank_list().topList.size() > 1;
  tag_bar_.SetVisible(has_choice);
  gap->SetFixedHeight(ui::GetClassFigure(kFigures, has_choice ? "gapundertabs" : "gapwithouttabs"));
}

void CQvRankListPageWindow::OnPageShown() {
  if (has_controls_) tag_bar_.ShowTagList();
}

void CQvRankListPageWindow::OnSize(SizeType type, ui::Size size) {
  if (!has_controls_) return;
  // As wide as the grid's margins leave it.
  tag_bar_.SetWidth(size.width - ui::GetClassFigure("rank_grid", "margins"));
  CRankListPageWindow::OnSize(type, size);
}

GridLayout CQvRankListPageWindow::ComputeGridLayout(int page_width) const {
  return ComputeItemLayout(page_width,
                           static_cast<float>(ui::GetClassNumber(kFigures, "cardratio")));
}

void CQvRankListPageWindow::LoadRankAlbums(const std::vector<channel::TopAlbumStruct>& entries) {
  // An empty answer empties the page too: the last tag's entries are not this one's.
  ClearGrid();
  albums_.RecycleAllBoxes();
  int rank = 0;
  for (const channel::TopAlbumStruct& entry : entries) {
    if (entry.dramaId == 0) continue;
    CRankListAlbumBox* card = albums_.TakeRecycledBox();
    PushBox(card);
    card->SetRank(++rank);
    card->SetRankData(entry);
  }
  ExposeRows();
}
