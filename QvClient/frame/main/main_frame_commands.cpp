#include <glog/logging.h>

#include <algorithm>
#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/login/user_message.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/frame/main/settings/settings_window.h"
#include "QvClient/frame/shell/feedback.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/frame/shell/vip_activity_window.h"
#include "QvClient/frame/shell/web_window_host.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interfaces/message_centre.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/messages_model.h"
#include "platform/kit/theme.h"
#include "utility/service_config.h"

namespace {

constexpr char16_t kFeedbackPageFailed[] = u"意见反馈页面无法打开";

}  // namespace

void CMainFrame::OnTopBarEvent(const ui::Message& message) {
  const auto control = static_cast<TopBarControl>(message.wparam);
  const auto event = static_cast<TopBarEvent>(message.lparam);
  const bool is_account = control == TopBarControl::kAvatar || control == TopBarControl::kSignIn;
  if (event == TopBarEvent::kClick) {
    OnTopBarClick(control);
  } else if (event == TopBarEvent::kButtonUp && control == TopBarControl::kSearchEdit) {
    analytics::ReportSearchClick(pages_->GetCurrentPageName());
  } else if (event == TopBarEvent::kHover && is_account) {
    ShowAccountTip(std::any_cast<ui::Rect>(message.payload));
  } else if (event == TopBarEvent::kLeave && is_account && account_tip_) {
    account_tip_->OnAvatarLeft();
  } else if (control == TopBarControl::kHistory && event == TopBarEvent::kHover) {
    ShowHistoryTip(std::any_cast<ui::Rect>(message.payload));
  } else if (control == TopBarControl::kHistory && event == TopBarEvent::kLeave) {
    OnHistoryButtonLeft();
  }
}

void CMainFrame::ShowAccountTip(const ui::Rect& avatar) {
  // A click may have opened the login window before the pointer had rested long enough.
  if (!IsEnabled()) return;
  if (!account_tip_) {
    account_tip_ = CreateAccountTip(GetHWND());
  }
  if (account_tip_) account_tip_->ShowUnder(avatar);
}

void CMainFrame::OnTopBarClick(TopBarControl control) {
  using enum TopBarControl;
  switch (control) {
    case kAvatar:
    case kSignIn:
      if (account_tip_) account_tip_->HideTip();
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
      // The messages are a signed-in user's.
      if (!CAccountModel::GetInstance().IsSignedIn()) {
        return sign_in_->ShowLoginWindow(nullptr, nullptr, true);
      }
      CMessagesModel::GetInstance().MarkAllSeen();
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

void CMainFrame::ShowMessageWindow(bool show) {
  ui::Window* window = ui::Window::FromHandle(message_window_);
  if (!show) {
    if (window) window->Hide();
    HideObscureCover();
    return;
  }

  ShowObscureCover();
  if (!window) {
    const HWND cover = GetObscureCoverHwnd();
    window = Create(CreateMessageWindow(), {.kind = ui::WindowKind::kPopup,
                                            .parent = cover ? cover : GetHWND(),
                                            .title = EditionName(u"FullMessageWindow")});
    if (!window) {
      HideObscureCover();
      return;
    }
    message_window_ = window->GetHWND();
  }
  if (auto* centre = dynamic_cast<CMessageCentre*>(window)) centre->ShowSystemMessages();
  const ui::Rect main = GetRect();
  const int width = window->GetSize().width;
  const int left = main.left + (main.Width() - width) / 2;
  window->SetRect(
      {left, main.top + ui::GetClassFigure("over_window", "top"), left + width, main.bottom});
  window->Show(ui::Activation::kTakeFocus);
}

// The unread counts of the top bar's badge, for each user that signs in.
void CMainFrame::OnAccountChangedForMessages() {
  const CAccountModel& account = CAccountModel::GetInstance();
  const int user_id = account.IsSignedIn() ? account.GetUser().id : 0;
  if (std::exchange(counted_user_, user_id) == user_id) return;
  message_counts_request_.CancelTaskTokens();
  if (user_id == 0) return;
  message_counts_request_.AddTaskToken(CDataCenter::GetInstance().RequestUserMessageCount(
      account.GetToken(),
      CDataCenter::Parsed(login::user_message::ReadUserMessageCount,
                          [](const api::Reply<login::UserMessageCountStruct>& reply) {
                            // A refusal or a failure counts nothing: the badge keeps what it
                            // showed.
                            if (const auto* counts = reply.record()) {
                              CMessagesModel::GetInstance().SetCounts(*counts);
                            }
                          })));
}

void CMainFrame::ShowSettingsWindow(bool show) {
  auto* settings = dynamic_cast<CSettingsWindow*>(ui::Window::FromHandle(settings_window_));
  if (!show) {
    if (settings) settings->Hide();
    return HideObscureCover();
  }
  ShowObscureCover();
  if (!settings) {
    const HWND cover = GetObscureCoverHwnd();
    settings =
        Create(std::make_unique<CSettingsWindow>(),
               {ui::WindowKind::kPopup, cover ? cover : GetHWND(), EditionName(u"SettingWindow")});
    if (!settings) {
      LOG(ERROR) << "CMainFrame::ShowSettingsWindow the settings window could not be created.";
      return HideObscureCover();
    }
    settings_window_ = settings->GetHWND();
  }
  settings->OnBeforeShow();
  utility::window::CenterWindow(GetHWND(), settings_window_);
  settings->Show(ui::Activation::kTakeFocus);
}

void CMainFrame::ShowVipActivityWindow(int days) {
  CSearchVIPActivityWindow::ShowOver(
      *this, {.tipsType = days > 0 ? "SUCCESS" : "RECEIVED", .vipDay = std::max(days, 0)});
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
  feedback::OpenForm(ToWeakCallback([this](bool opened) {
    if (!opened) CMessageBoxWindow::Notice(GetHWND(), kFeedbackPageFailed);
  }));
}

void CMainFrame::OpenFeedbackListPage(std::function<void(bool opened)> done) {
  feedback::OpenList(std::move(done));
}
