#include "QvClient/frame/catalogue/jz_rank_list_page_window.h"

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/catalogue/rank_list_page_window.h"
#include "QvClient/ui/catalogue/empty_page_box.h"

namespace {

constexpr int kMaxEntries = 40;
constexpr char kUnknownListName[] = "新增榜单";

// The class of the skin whose picture is the list's title.
constexpr struct TitlePicture {
  std::string_view list_name;
  const char* skin_class;
} kTitlePictures[] = {
    {"热播榜", "rank_title_hot_play"},   {"热搜榜", "rank_title_hot_search"},
    {"季度榜", "rank_title_season"},     {"期待榜", "rank_title_awaited"},
    {"冷门佳作榜", "rank_title_hidden"}, {"高分榜", "rank_title_score"},
    {"飙升榜", "rank_title_rising"},
};

// Null for a list that this version does not know.
const char* FindTitlePicture(std::string_view list_name) {
  const auto* found = std::ranges::find(kTitlePictures, list_name, &TitlePicture::list_name);
  return found == std::end(kTitlePictures) ? nullptr : found->skin_class;
}

// The usage events call an unknown list what the page calls it.
channel::TopListStruct WithShownName(channel::TopListStruct rank_list) {
  if (!FindTitlePicture(rank_list.name)) rank_list.name = kUnknownListName;
  return rank_list;
}

}  // namespace

CJzRankListPageWindow::CJzRankListPageWindow(const channel::TopListStruct& rank_list)
    : tag_bar_(WithShownName(rank_list), kMaxEntries,
               std::bind_front(&CJzRankListPageWindow::FillRankList, this)) {}

std::string CJzRankListPageWindow::GetWindowClassName() const {
  return EditionName("MainRankListPageWindow");
}

void CJzRankListPageWindow::InitWindow() {
  has_controls_ = Require("client", list_) && Require("title_box", title_box_) &&
                  tag_bar_.Attach(*this) && ShowTitle();
  if (!has_controls_) return;
  list_->Attach(ui::EventType::kScrollChange,
                nbase::Bind(&CJzRankListPageWindow::OnListScrolled, this));
}

bool CJzRankListPageWindow::ShowTitle() {
  ui::Label* text = nullptr;
  ui::Control* picture = nullptr;
  if (!Require("page_title", text) || !Require("page_title_icon", picture)) return false;

  const std::string& name = tag_bar_.rank_list().name;
  if (const char* skin_class = FindTitlePicture(name)) {
    picture->SetAttribute("class", skin_class);
    picture->SetVisible(true);
  } else {
    text->SetText(nbase::Utf8ToWide(name));
    text->SetVisible(true);
  }
  return true;
}

void CJzRankListPageWindow::OnPageShown() {
  if (has_controls_) tag_bar_.ShowTagList();
}

void CJzRankListPageWindow::OnSize(SizeType /*type*/, ui::Size /*size*/) {
  if (!has_controls_) return;
  ApplyWidthMode();
  UpdateLayout();
  ExposeScrolledInBoxes(*list_);
}

// The list itself spans the page, so that the wheel also works beside the entries.
void CJzRankListPageWindow::ApplyWidthMode() {
  const int mode = CJzRankAlbumBox::GetWidthMode(GetSize().width);
  title_box_->SetFixedWidth(CJzRankAlbumBox::GetWidthIn(mode));
  tag_bar_.SetWidth(CJzRankAlbumBox::GetWidthIn(mode) - title_box_->GetPadding().Horizontal());
  for (const auto& box : boxes_.boxes_in_use()) box->ApplyDisplayMode(mode);
}

void CJzRankListPageWindow::FillRankList(const std::vector<channel::TopAlbumStruct>& entries) {
  list_->RemoveAll();
  list_->SetScrollPosY(0);
  boxes_.RecycleAllBoxes();
  if (entries.empty()) list_->Emplace<CChannelEmptyPageBox>();

  int rank = 0;
  for (const channel::TopAlbumStruct& entry : entries) {
    if (entry.dramaId == 0) continue;
    CJzRankAlbumBox* box = boxes_.TakeRecycledBox();
    tag_bar_.LabelBox(*box);
    box->SetAlignment(ui::Align::kCenter, ui::Align::kStart);
    list_->AddUnowned(box);
    box->SetRankNumber(++rank);
    box->SetData(entry);
  }
  ApplyWidthMode();
}

void CJzRankListPageWindow::OnListScrolled() {
  SetFocus();
  ExposeScrolledInBoxes(*list_);
}
