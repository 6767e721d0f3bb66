#include <glog/logging.h>

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/banner_cover_window.h"
#include "QvClient/frame/main/channel_banner.h"
#include "QvClient/frame/main/channel_page_loading_window.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/main/nav_window.h"
#include "QvClient/frame/main/popup_scheduler.h"
#include "QvClient/installer/uninstall_follow_up.h"
#include "QvClient/main/interfaces/history_windows_interface.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "utility/string.h"

namespace {

// The personal centre offers them once the player's engine has started.
CHistoryWindowsInterface* GetHistoryWindows() {
  return dynamic_cast<CHistoryWindowsInterface*>(
      CInterfaceComponent::GetInstance().Find(CHistoryWindowsInterface::kName));
}

}  // namespace

// From the bottom: the banner's video, its cover, the navigator, and later the pop-up.
void CMainFrame::CreateBannerWindows(CWindowBox& navigator_box) {
  banner_ = std::make_unique<CChannelBanner>(*page_list(), *top_bar_, navigator_box);
  const HWND owner = banner_->cover() ? banner_->cover()->GetHWND() : GetHWND();
  popups_ = std::make_unique<CPopupScheduler>(
      *this, owner, nbase::Bind(&CChannelBanner::OnPopupShown, banner_.get()));

  nav_window_ = Create(std::make_unique<CNavWindow>(), {.kind = ui::WindowKind::kCover,
                                                        .parent = owner,
                                                        .title = u"MainNavWindow",
                                                        .focus_on_click = false});
  if (!nav_window_) return;
  for (ui::Control* own_list : navigator_box.GetItems()) own_list->SetVisible(false);
  navigator_box.SetHostedWindow(nav_window_->GetHWND());
  navigator_box.ShowWindowBox(false);
}

CNavigatorList& CMainFrame::navigator() const {
  return nav_window_ ? nav_window_->list() : *navigator_;
}

std::vector<CTopBar*> CMainFrame::GetTopBars() const {
  std::vector bars{top_bar_.get()};
  if (banner_->cover()) bars.push_back(&banner_->cover()->top_bar());
  return bars;
}

void CMainFrame::OnServiceFound() {
  sign_in_->RestoreLogin();
  if (uninstall_) uninstall_->OnServiceFound();
}

void CMainFrame::OnChannelsLoaded() {
  navigator().LoadChannelNavigators(connection_.index().channels);
  popups_->Start();
}

void CMainFrame::OnRankListsLoaded() {
  navigator().LoadTagNavigators(connection_.index().rank_lists);
}

void CMainFrame::OnConnectFailed() {
  auto* page = dynamic_cast<CChannelPageLoadingWindow*>(pages_->GetPageWindow({kPageLoading}));
  if (page) page->ShowNetworkError();
}

void CMainFrame::ShowChannelPage(int id) {
  ShowPage({id});
}

void CMainFrame::OpenChannelItem(const channel::ChannelNavigatorStruct& item) {
  ShowPage(PageKey::Of(item));
}

void CMainFrame::OpenChannelById(int id) {
  if (const auto* entry = connection_.index().FindChannel(id)) OpenChannelItem(*entry);
}

void CMainFrame::ShowPreviousPage() {
  pages_->ShowPrevious();
}

bool CMainFrame::ShowPersonalCenterTab(PersonalCenterTab tab) {
  if (!pages_->Show({kPagePersonalCenter}, tab)) return false;
  ShowAndActivate();
  return true;
}

void CMainFrame::StartSearch(const WString& keyword, SearchSource source, bool add_to_history) {
  const WString before = utility::string::trim(top_bar_->GetSearchText());
  const std::string portal = pages_->GetCurrentPageName();
  for (CTopBar* bar : GetTopBars()) {
    bar->SetSearchText(keyword, source);
    bar->HideSearchDropDowns();
  }
  ShowPage({kPageSearch}, SearchQuery{keyword, source, add_to_history, portal});
  // After the request, which need not wait for the file. What the main box held is kept too, so
  // that a click on a suggestion loses nothing typed.
  if (!before.empty()) local_data::AddSearchHistory(before);
  if (add_to_history) local_data::AddSearchHistory(keyword);
}

void CMainFrame::ShowPage(PageKey page, const PageArgument& argument) {
  // The click has already moved the navigator's mark.
  if (!pages_->Show(page, argument)) OnPageChanged(pages_->current());
}

void CMainFrame::ReloadCurrentPage() {
  if (pages_->current().id == kPageLoading) {
    connection_.Connect();
  } else {
    ShowPage(pages_->current());
  }
}

void CMainFrame::HideChannel() {
  CloseChannel();
  banner_->Update();
}

void CMainFrame::ShowChannel(const channel::ChannelNavigatorStruct& channel) {
  LOG(INFO) << "CMainFrame::ShowChannel " << channel.target;
  OpenChannel(channel);
  banner_->Update();
}

void CMainFrame::LoadBanner(const channel::ChannelNavigatorStruct& entry,
                            const channel::BannerListStruct& banners) {
  banner_->Load(entry, banners);
}

void CMainFrame::OnChannelUnreachable() {
  ShowPage({kPageLoading});
  OnConnectFailed();
}

void CMainFrame::OnPageChanged(PageKey page) {
  navigator().MarkPage(page);
  for (CTopBar* bar : GetTopBars()) {
    bar->HideSearchDropDowns();
    if (page.id != kPageSearch) bar->SetSearchText({}, SearchSource::kPageSwitch);
  }
}

// Over the banner the drop-down belongs to the banner's cover, which lies above the main window.
void CMainFrame::ShowHistoryTip(const ui::Rect& button) {
  auto* history = GetHistoryWindows();
  if (!history || !IsEnabled()) return;
  const ui::Window* banner_cover = banner_->cover();
  const HWND owner =
      banner_cover && banner_cover->IsVisible() ? banner_cover->GetHWND() : GetHWND();
  const bool shown = history->ShowHistoryTip(owner, button);
  for (CTopBar* bar : GetTopBars()) bar->SetHistoryTooltip(shown ? u"" : u"观看历史");
}

void CMainFrame::OnHistoryButtonLeft() {
  if (auto* history = GetHistoryWindows()) history->OnHistoryButtonLeft();
}

void CMainFrame::ShowFullHistoryWindow() {
  if (auto* history = GetHistoryWindows()) history->ShowFullHistoryWindow();
}
