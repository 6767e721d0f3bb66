#include <glog/logging.h>

#include "QvClient/frame/account/sign_in_state.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/shell/feedback.h"
#include "QvClient/frame/shell/vip_activity_window.h"
#include "QvClient/frame/shell/web_window_host.h"
#include "QvClient/main/analytics/analytics.h"
#include "utility/service_config.h"

void CMainFrame::OnTopBarEvent(TopBarControl control, TopBarEvent event) {
  if (event == TopBarEvent::kClick) {
    OnTopBarClick(control);
  } else if (event == TopBarEvent::kButtonUp && control == TopBarControl::kSearchEdit) {
    analytics::ReportSearchClick(pages_->GetCurrentPageName());
  }
}

void CMainFrame::OnTopBarClick(TopBarControl control) {
  using enum TopBarControl;
  switch (control) {
    case kAvatar:
    case kSignIn:
      return sign_in_->ShowLoginWindow(nullptr, nullptr, true);
    case kHistory:
      ShowPersonalCenterTab(PersonalCenterTab::kHistory);
      return sign_in_->RefreshUserInfo();
    case kDownloads:
      ShowPersonalCenterTab(PersonalCenterTab::kDownloaded);
      return;
    case kRefresh:
      return ReloadCurrentPage();
    case kFeedback:
      return OpenFeedBackWebPage();
    case kMessages:
      return ShowMessageWindow(true);
    case kSettings:
      return ShowSettingsWindow(true);
    case kMinimize:
      return Minimize();
    case kMaximize:
      return Maximize();
    case kRestore:
      return Restore();
    case kClose:
      return HideToTray();
    case kSearchEdit:
    case kSearchButton:
      return;
  }
}

void CMainFrame::ShowFullHistoryWindow() {
  LOG(WARNING) << "CMainFrame::ShowFullHistoryWindow the history window is not available.";
}

void CMainFrame::ShowMessageWindow(bool) {
  LOG(WARNING) << "CMainFrame::ShowMessageWindow the message window is not available.";
}

void CMainFrame::ShowSettingsWindow(bool) {
  LOG(WARNING) << "CMainFrame::ShowSettingsWindow the settings window is not available.";
}

void CMainFrame::ShowVipActivityWindow(int days) {
  CSearchVIPActivityWindow::ShowOver(
      *this, {.tipsType = days > 0 ? "SUCCESS" : "RECEIVED", .vipDay = days});
}

void CMainFrame::OpenVipPage() {
  if (!web_) return;
  // The player asks too, while the main window may be in the tray.
  ShowAndActivate();
  web_->Open(utility::GetServiceConfig().vip_page);
}

void CMainFrame::OnWebWindowHidden() {
  if (web_) web_->OnHidden();
}

void CMainFrame::OpenFeedBackWebPage() {
  feedback::OpenForm();
}

void CMainFrame::OpenFeedbackListPage() {
  feedback::OpenList();
}
