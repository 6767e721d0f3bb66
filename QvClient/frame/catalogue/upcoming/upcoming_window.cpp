/*
 * Joins an option bar and a content area, each in its own child window, through a pager. Showing
 * the page or changing the query makes the pager reload, and UWM_UPCOMING_LOAD_MORE makes it go
 * on. The pager calls back into RequestUpcomingPage, which reads the bar's query, and later into
 * OnUpcomingPageResponse, which fills the content area.
 */
#include "QvClient/frame/catalogue/upcoming/upcoming_window.h"

#include <glog/logging.h>

#include "QvClient/data/channel/schedule.h"
#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/frame/catalogue/upcoming/content_area_window.h"
#include "QvClient/frame/catalogue/upcoming/option_area_window.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/window_messages.h"

namespace {

// Gives the new window to the box before showing the box. Null when the window could not be made,
// and the box is then left as it was.
template <typename Area>
Area* CreateIn(CWindowBox& box, WStringView name) {
  Area* area = ui::Window::Create(std::make_unique<Area>(), {.kind = ui::WindowKind::kChild,
                                                             .parent = box.GetWindow()->GetHWND(),
                                                             .title = EditionName(name)});
  if (area) {
    box.SetHostedWindow(area->GetHWND());
    box.ShowWindowBox(/*with_cover=*/false);
  }
  return area;
}

}  // namespace

CUpcomingWindow::CUpcomingWindow()
    : pager_(std::bind_front(&CUpcomingWindow::RequestUpcomingPage, this),
             std::bind_front(&CUpcomingWindow::OnUpcomingPageResponse, this)) {}

std::string CUpcomingWindow::GetWindowClassName() const {
  return EditionName("UpcomingWindow");
}

std::unique_ptr<ui::Control> CUpcomingWindow::CreateControl(std::string_view element) {
  return CreateWindowBox(element);
}

// If either box is missing from the skin, neither window is made. IsComplete then stays false, and
// the page's show, hide, move and activation handlers do nothing.
void CUpcomingWindow::InitWindow() {
  CWindowBox* option_box = nullptr;
  CWindowBox* content_box = nullptr;
  if (!Require("upcoming_option_client", option_box)) return;
  if (!Require("upcoming_content_client", content_box)) return;
  options_ = CreateIn<CUpcomingPageOptionAreaWindow>(*option_box, u"UpcomingOptionAreaWindow");
  content_ = CreateIn<CUpcomingPageContentAreaWindow>(*content_box, u"UpcomingContentAreaWindow");
}

void CUpcomingWindow::OnPageHidden() {
  if (!IsComplete()) return;
  options_->HideOptionPopup();
  content_->LeavePreviewedCard();
}

void CUpcomingWindow::OnMainWindowMoved() {
  if (IsComplete()) content_->RelayoutPreviewPlayer();
}

// While the foreground window is this page's parent, the cover is left as it is, whatever `active`
// says.
void CUpcomingWindow::OnMainWindowActivated(bool active) {
  if (IsComplete() && ui::GetForegroundWindow() != GetParent()) content_->ShowPreviewCover(active);
}

// Both messages still go on to the base class after they are handled here.
LRESULT CUpcomingWindow::HandleMessage(const ui::Message& message) {
  if (message.id == UWM_UPCOMING_QUERY_CHANGED && IsComplete()) {
    pager_.Reload();
    options_->RefreshOptionLabels();
  } else if (message.id == UWM_UPCOMING_LOAD_MORE) {
    pager_.LoadMore();
  }
  return WindowImplBase::HandleMessage(message);
}

// The reset must come first, because the request reads the bar's query when the pager asks for a
// page. As each showing of the page comes through here, choices from the last visit are not kept.
void CUpcomingWindow::ReloadUpcomingList() {
  if (!IsComplete()) return;
  options_->ResetOptions();
  pager_.Reload();
}

TaskToken CUpcomingWindow::RequestUpcomingPage(int page, CPager::Completion done) const {
  // A copy, so the page number never gets into the bar's own query.
  UpcomingQueryStruct query = options_->GetUpcomingQuery();
  query.page = page;
  return CDataCenter::GetInstance().RequestUpcomingDramaList(GetLoginToken(), query,
                                                             std::move(done));
}

// A later page that fails leaves the list as it is, and the wheel asks for it again.
void CUpcomingWindow::OnUpcomingPageResponse(const CPager::Page& page) {
  LOG_IF(ERROR, page.body.empty())
      << "CUpcomingWindow::OnUpcomingPageResponse hot search list responde empty.";
  const auto parsed = pager_.Read(page, channel::upcoming_parser::ReadUpcomingPage);
  if (!parsed.record()) {
    // Only a failed first page has no list to fall back on, so only then is the failure shown.
    if (page.IsFirst()) content_->ShowLoadFailure();
    return;
  }
  const channel::UpcomingPageStruct& answer = *parsed.record();
  // The first page may also be the last, so the end is marked before the two cases part.
  if (answer.isEnd) pager_.MarkEnd();
  if (page.IsFirst()) {
    content_->LoadUpcomingDramaList(answer.content);
  } else {
    content_->AppendUpcomingDramaList(answer.content);
  }
}
