#include "QvClient/frame/catalogue/calendar/play_date_page_window.h"

#include <algorithm>

#include "QvClient/data/channel/schedule.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/catalogue/column_wheel.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"

namespace {

constexpr int kRowsPerPage = 20;

constexpr char kCalendarName[] = "播出时间表";
constexpr char kPlaySourcePage[] = "排期表";

struct PageLayout {
  CPlayDateAlbumBox::DisplayMode mode;
  int column_width;
};

// The page's figures, the theme's: the widths from which its cards are wide or medium, its
// column's width in each mode, and how much of a card must have scrolled in to count as seen.
int Figure(std::string_view name) {
  return ui::GetClassFigure("play_date_page", name);
}

PageLayout GetPageLayout(int width) {
  if (width >= Figure("widefrom")) return {CPlayDateAlbumBox::kWide, Figure("widecolumn")};
  if (width >= Figure("mediumfrom")) return {CPlayDateAlbumBox::kMedium, Figure("mediumcolumn")};
  return {CPlayDateAlbumBox::kNarrow, Figure("narrowcolumn")};
}

}  // namespace

CPlayDatePageWindow::CPlayDatePageWindow()
    : pager_(std::bind_front(&CPlayDatePageWindow::RequestSchedule, this),
             std::bind_front(&CPlayDatePageWindow::OnPlayDateResponse, this)) {}

std::string CPlayDatePageWindow::GetWindowClassName() const {
  return EditionName("PlayDateWindowClass");
}

void CPlayDatePageWindow::InitWindow() {
  is_complete_ = Require("page_box", page_box_) && Require("client", list_) &&
                 Require("end_tip", end_tip_) && Require("empty_box", empty_box_) &&
                 failure_.Attach(*GetRoot(), [this] { pager_.LoadMore(); }) &&
                 strip_.Attach(*GetRoot(), nbase::Bind(&CPlayDatePageWindow::OnDateSelected, this));
  if (!is_complete_) return;
  list_->Attach(ui::EventType::kScrollChange,
                nbase::Bind(&CPlayDatePageWindow::OnListScroll, this));
}

void CPlayDatePageWindow::OnPageShown() {
  if (is_complete_) strip_.LoadDates(CQvClientEnvManager::GetInstance().GetServerNow());
}

LRESULT CPlayDatePageWindow::HandleMessage(const ui::Message& message) {
  if (message.id == UWM_FAVORITE_STATE_CHANGED)
    ShowSidebarTip(GetFavoriteTip(message.wparam), NoticeKind::kSuccess);
  if (message.id == WM_MOUSEWHEEL && is_complete_) {
    OnWheel(message.GetWheelDelta());
    return CQvClientWindowBase::HandleMessage(AimWheelAtColumn(message, *page_box_));
  }
  return CQvClientWindowBase::HandleMessage(message);
}

void CPlayDatePageWindow::OnLayoutWidth(int width, bool /*relayout*/) {
  if (!is_complete_) return;
  const PageLayout layout = GetPageLayout(width);
  page_box_->SetFixedWidth(layout.column_width);
  for (const auto& card : cards_.boxes_in_use()) card->ApplyDisplayMode(layout.mode);
}

void CPlayDatePageWindow::OnDateSelected(const std::string& date) {
  if (date.empty()) return;
  selected_date_ = date;
  end_tip_->SetVisible(false);
  pager_.Reload();
}

TaskToken CPlayDatePageWindow::RequestSchedule(int page, CPager::Completion done) const {
  return CDataCenter::GetInstance().RequestPlayDateSchedule(GetLoginToken(), selected_date_, page,
                                                            kRowsPerPage, std::move(done));
}

// A later page that fails leaves the list as it is, and the wheel asks for it again.
void CPlayDatePageWindow::OnPlayDateResponse(const CPager::Page& page) {
  const auto parsed = pager_.Read(page, channel::playdate::read_playdate_page);
  if (!parsed.record()) {
    if (page.IsFirst() && listed_date_ != selected_date_) ShowFailure();
    return;
  }
  const channel::PlayDatePageStruct& answer = *parsed.record();
  if (answer.isEnd) pager_.MarkEnd();
  const bool has_cards = std::ranges::any_of(
      answer.content, [](const channel::PlayDateAlbumStruct& album) { return album.dramaId > 0; });
  if (page.IsFirst()) StartList(!has_cards);
  for (const channel::PlayDateAlbumStruct& album : answer.content) {
    if (album.dramaId > 0) AddCard(album);
  }
  RelayoutToWidth();
}

void CPlayDatePageWindow::ShowFailure() {
  listed_date_.clear();
  list_->RemoveAll();
  cards_.RecycleAllBoxes();
  list_->SetVisible(false);
  empty_box_->SetVisible(false);
  failure_.ShowFailure();
}

void CPlayDatePageWindow::StartList(bool is_empty) {
  failure_.Hide();
  listed_date_ = selected_date_;
  list_->RemoveAll();
  cards_.RecycleAllBoxes();
  list_->SetScrollPosY(0);
  list_->SetVisible(!is_empty);
  empty_box_->SetVisible(is_empty);
}

void CPlayDatePageWindow::AddCard(const channel::PlayDateAlbumStruct& album) {
  CPlayDateAlbumBox* card = cards_.TakeRecycledBox();
  card->SetSourcePage(kCalendarName);
  card->SetPlaySource({.page = kPlaySourcePage, .channel = kCalendarName});
  list_->AddUnowned(card);
  card->SetPlayDateAlbum(album);
}

void CPlayDatePageWindow::OnWheel(int delta) {
  if (delta >= 0) {
    end_tip_->SetVisible(false);
  } else if (list_->GetCount() == 0 || list_->IsAtEnd()) {
    // An empty day is at its end too: it says so once the service has said there is no more.
    end_tip_->SetVisible(pager_.IsAtEnd());
    pager_.LoadMore();
  }
}

void CPlayDatePageWindow::OnListScroll() {
  const int seen_until = list_->GetScrollPos().y + GetSize().height;
  for (const auto& card : cards_.boxes_in_use()) {
    if (IsInsideWindow(*card)) card->HandlePosterImage();
    if (card->GetPos().top + Figure("exposuredepth") < seen_until) card->OnEnterView();
  }
}
