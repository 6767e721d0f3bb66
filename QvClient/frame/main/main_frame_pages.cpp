#include <glog/logging.h>

#include "QvClient/frame/account/sign_in_state.h"
#include "QvClient/frame/main/channel_page_loading_window.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/main/navigator_list.h"
#include "QvClient/installer/uninstall_follow_up.h"

void CMainFrame::OnServiceFound() {
  sign_in_->RestoreLogin();
  if (uninstall_) uninstall_->OnServiceFound();
}

void CMainFrame::OnChannelsLoaded() {
  navigator_->LoadChannelNavigators(connection_.index().channels);
}

void CMainFrame::OnRankListsLoaded() {
  navigator_->LoadTagNavigators(connection_.index().rank_lists);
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

bool CMainFrame::ShowPersonalCenterTab(PersonalCenterTab) {
  if (!pages_->Show({kPagePersonalCenter})) return false;
  ShowAndActivate();
  return true;
}

void CMainFrame::StartSearch(const WString&, SearchSource, bool) {
  ShowPage({kPageSearch});
}

void CMainFrame::ShowPage(PageKey page) {
  // The click has already moved the navigator's mark.
  if (!pages_->Show(page)) OnPageChanged(pages_->current());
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
}

void CMainFrame::ShowChannel(const channel::ChannelNavigatorStruct& channel) {
  LOG(INFO) << "CMainFrame::ShowChannel " << channel.target;
  OpenChannel(channel);
}

void CMainFrame::OnChannelUnreachable() {
  ShowPage({kPageLoading});
  OnConnectFailed();
}

void CMainFrame::OnPageChanged(PageKey page) {
  navigator_->MarkPage(page);
}
