/*
 * Runs the settings page: it finds the skin's controls, wires each to a handler and keeps them in
 * step with two shared models, the account and the settings. InitWindow does the lookup and the
 * subscriptions once; later a model change, or the window being shown again, leads back to the
 * same Show methods, which read the model afresh. Disk work goes to the file thread and its result
 * is posted back to the UI thread, where a running number decides whether it still counts. A new
 * nick name goes to the service and is shown only once that has accepted it.
 */
#include "QvClient/frame/main/settings/settings_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/main/settings/auto_start.h"
#include "QvClient/frame/main/settings/cache_cleaner.h"
#include "QvClient/frame/main/settings/manual_update.h"
#include "QvClient/frame/main/settings/profile_update.h"
#include "QvClient/frame/main/settings/reset_user_info_window.h"
#include "QvClient/frame/shell/download_path_window.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "platform/kit/button.h"
#include "platform/kit/image_text.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/theme.h"
#include "platform/os/launcher.h"
#include "utility/file_system.h"
#include "utility/service_config.h"
#include "utility/version.h"

namespace {

using nbase::ThreadManager;
using utility::fs::FileSystem;

// Lets the window be drawn before the caches are walked.
constexpr nbase::Milliseconds kCacheMeasureDelay{100};
// The head picture's window stands this far below the settings' top edge.

// The skin's head without the user's picture; signed out it has a frame as well.
constexpr char kDefaultHead[] = "settings_head_default";
constexpr char kSignedOutHead[] = "settings_head_signed_out";

WString WithArrow(const WString& text) {
  return text + u" >";
}

// Both edition paths end in "ct=", so the client type has to follow directly, and the version
// comes after it as "cv". Major 3, minor 2 and build 1 give "&cv=3.2.1".
void OpenPrivacyPage() {
  const auto& environment = CQvClientEnvManager::GetInstance();
  const utility::client::ClientVersion version = utility::client::GetClientVersion();
  const std::string short_version = std::to_string(version.major) + "." +
                                    std::to_string(version.minor) + "." +
                                    std::to_string(version.build);
  os::OpenInBrowser(utility::GetServiceConfig().mobile_site +
                    ByEdition("/agree/CONCEAL_ZELK_WINDOWS?ct=", "/agree/policy_zbr_win?ct=") +
                    environment.GetClientType() + "&cv=" + short_version);
}

}  // namespace

CSettingsWindow::CSettingsWindow() = default;
// Defined here, where CManualUpdate is a complete type: the header only declares it, and the
// unique_ptr that holds one needs the full class to delete it.
CSettingsWindow::~CSettingsWindow() = default;

void CSettingsWindow::InitWindow() {
  ui::Button* close = nullptr;
  ui::Button* feedback = nullptr;
  ui::Button* privacy = nullptr;
  // The chain stops at the first control that the skin lacks. No handler is attached then, and
  // update_ is cleared as the mark by which ShowAccount knows that it has nothing to fill.
  if (!Require("more_check_update", update_) || !Require("more_clear_cache", cache_) ||
      !Require("set_download_path", download_path_) || !Require("head_img", head_image_) ||
      !Require("change_head_img", change_head_image_) || !Require("nich_name", nick_name_) ||
      !Require("change_nick_name", change_nick_name_) ||
      !Require("nick_name_box", nick_name_box_) ||
      !Require("change_nick_name_box", nick_name_edit_box_) ||
      !Require("setting_nick_name_edit", nick_name_edit_) ||
      !Require("change_nickname_btn_cancel", cancel_nick_name_) ||
      !Require("change_nickname_btn_save", save_nick_name_) || !Require("logout", logout_) ||
      !Require("wnd_close", close) || !Require("more_help_feedback", feedback) ||
      !Require("more_private", privacy) || !Require("auto_run_on_start", auto_run_)) {
    update_ = nullptr;
    return;
  }
  // From here on every control is known to exist, so none is checked again before its handler is
  // attached.
  close->AttachClick(nbase::Bind(&CSettingsWindow::OnCloseClick, this));
  feedback->AttachClick([] {
    if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->OpenFeedBackWebPage();
  });
  privacy->AttachClick(&OpenPrivacyPage);
  auto_run_->Attach(ui::EventType::kSelect,
                    nbase::Bind(&CSettingsWindow::OnAutoStartSelected, this));
  auto_run_->Attach(ui::EventType::kUnselect,
                    nbase::Bind(&CSettingsWindow::OnAutoStartUnselected, this));
  download_path_->AttachClick(nbase::Bind(&CSettingsWindow::OnDownloadPathClick, this));
  cache_->AttachClick(nbase::Bind(&CSettingsWindow::OnClearCacheClick, this));
  for (ui::Button* head : {head_image_, change_head_image_}) {
    head->AttachClick(nbase::Bind(&CSettingsWindow::OnHeadImageClick, this));
  }
  for (ui::Button* name : {nick_name_, change_nick_name_}) {
    name->AttachClick(nbase::Bind(&CSettingsWindow::OnEditNickNameClick, this));
  }
  cancel_nick_name_->AttachClick(nbase::Bind(&CSettingsWindow::OnCancelNickNameClick, this));
  nick_name_edit_->Attach(ui::EventType::kTextChange,
                          nbase::Bind(&CSettingsWindow::OnNickNameTextChange, this));
  // Return in the edit does the same as the save button. It can arrive while that button is
  // disabled, which is why OnSaveNickNameClick compares the names itself.
  nick_name_edit_->Attach(ui::EventType::kReturn,
                          nbase::Bind(&CSettingsWindow::OnSaveNickNameClick, this));
  save_nick_name_->AttachClick(nbase::Bind(&CSettingsWindow::OnSaveNickNameClick, this));
  logout_->AttachClick(nbase::Bind(&CSettingsWindow::OnLogoutClick, this));

  update_flow_ = std::make_unique<CManualUpdate>(*update_, GetHWND());
  // The flow has to exist before the click is bound to it. It works on the button that it was
  // given and lives as long as this window keeps it.
  update_->AttachClick(nbase::Bind(&CManualUpdate::OnClick, update_flow_.get()));
  // The box shows the entry, which the user may also have removed by other means.
  auto_run_->SetSelected(auto_start::IsEnabled(), ui::Notify::kNo);

  // Subscribing covers later changes; the two direct calls below fill the controls with what the
  // models hold now.
  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CSettingsWindow::ShowAccount, this));
  CSettingsModel::GetInstance().Subscribe(nbase::Bind(&CSettingsWindow::ShowDownloadFolder, this));
  ShowDownloadFolder();
  ShowAccount();
}

void CSettingsWindow::OnBeforeShow() {
  ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CSettingsWindow::RefreshCacheSize, this),
                                 kCacheMeasureDelay);
  ShowDownloadFolder();
  ShowAccount();
}

// Windows opened from this one report here. A changed head picture is taken up at once; each other
// notification is passed on to the parent, so that this window needs no knowledge of it. A head
// picture message whose payload is not a WString is dropped, as any_cast then yields null.
LRESULT CSettingsWindow::HandleMessage(const ui::Message& message) {
  if (message.id == UWM_NOTIFY_PARENT) {
    if (message.wparam != kNotifyHeadImageChanged) {
      ui::PostMessage(GetParent(), message);
    } else if (const auto* path = std::any_cast<WString>(&message.payload)) {
      SetHeadImage(*path);
    }
    return 0;
  }
  return CQvClientWindowBase::HandleMessage(message);
}

void CSettingsWindow::ShowDownloadFolder() {
  if (download_path_) {
    download_path_->SetText(WithArrow(CSettingsModel::GetInstance().Get().app.video_cache_dir));
  }
}

// Brings the whole account part in line with the model, for signing in, signing out and a changed
// profile alike. Signed out, the controls that need an account are disabled and an open name
// editor is closed, since a name could not be saved anyway.
void CSettingsWindow::ShowAccount() {
  if (!update_) return;
  const Account account = CAccountModel::GetInstance().Get();
  ShowUserInfo(account.IsSignedIn() ? account.user : login::PersonalInfo{});
  for (ui::Control* control : std::initializer_list<ui::Control*>{
           logout_, head_image_, change_head_image_, nick_name_, change_nick_name_}) {
    control->SetEnabled(account.IsSignedIn());
  }
  if (!account.IsSignedIn()) ShowNickNameEditor(false);
}

// Takes an id above 0 for a real user; any other value leads to the signed-out look at the end.
void CSettingsWindow::ShowUserInfo(const login::PersonalInfo& user) {
  if (user.id > 0) {
    nick_name_->SetText(user.nickName);
    // An edit in progress keeps what the user typed.
    if (!nick_name_edit_box_->IsVisible()) nick_name_edit_->SetText(user.nickName);
    // The name beside the edit may have changed while the edit kept its text, which raises no text
    // change. So the save button is worked out again here.
    OnNickNameTextChange();
    const WString path = CAccountModel::GetInstance().GetHeadImagePath();
    // Until the picture has come, the default one rather than the previous user's.
    if (FileSystem::path_file_exists(path)) {
      SetHeadImage(path);
    } else {
      head_image_->SetAttribute("class", kDefaultHead);
    }
    return;
  }
  head_image_->SetAttribute("class", kSignedOutHead);
  nick_name_->SetText(u"未登录");
}

// Does nothing when the file is missing, so the picture shown before stays. ShowUserInfo checks
// the path itself because it wants the default picture in that case.
void CSettingsWindow::SetHeadImage(const WString& path) {
  if (!head_image_ || !FileSystem::path_file_exists(path)) return;
  head_image_->SetBkImage(ui::MakeImageText(path, {.cover = true}));
  head_image_->SetStateImage(ui::State::kHot, "");
}

void CSettingsWindow::RefreshCacheSize() {
  if (!cache_) return;
  // Each start takes the next number, and only the answer with the latest one is shown. If opening
  // the window starts number 4 and a clearing then takes 5, the answer to 4 is dropped, however
  // late it comes.
  const int measurement = ++cache_measurement_;
  // The callback is bound here on the UI thread and is only run there again. The worker carries it
  // along with the number and touches no member of the window.
  ThreadManager::PostTask(
      kThreadFile, [done = nbase::Bind(&CSettingsWindow::OnCacheMeasured, this), measurement] {
        const std::int64_t bytes = cache_cleaner::MeasureCache();
        ThreadManager::PostTask(kThreadUi,
                                [done, measurement, bytes] { done(measurement, bytes, false); });
      });
}

void CSettingsWindow::OnCacheMeasured(int measurement, std::int64_t bytes, bool cleared) {
  if (measurement != cache_measurement_) return;
  cache_->SetText(cleared && bytes == 0 ? u"0M >" : cache_cleaner::FormatCacheSize(bytes));
}

// Clears on the file thread after the user has agreed, then measures what is left and shows that
// rather than assuming zero.
void CSettingsWindow::OnClearCacheClick() {
  // The confirmation handles messages while it is open, so this window may be gone when it
  // returns. The weak pointer is tested after the answer and before any member is used.
  const nbase::WeakPtr<CSettingsWindow> self = this;
  if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定清理缓存吗？") || !self) return;
  // Whatever a measurement still running would find is gone.
  const int measurement = ++cache_measurement_;
  ThreadManager::PostTask(
      kThreadFile, [done = nbase::Bind(&CSettingsWindow::OnCacheMeasured, this), measurement] {
        cache_cleaner::ClearCache();
        // A file that could not be deleted is still there, and still counts.
        const std::int64_t bytes = cache_cleaner::MeasureCache();
        // The news of the clearing goes out even if a newer measurement has started meanwhile;
        // only the text on the button depends on the number.
        ThreadManager::PostTask(kThreadUi, [done, measurement, bytes] {
          CEventHub::GetInstance().Notify(AppEvent::kCacheCleared);
          done(measurement, bytes, true);
        });
      });
}

void CSettingsWindow::OnCloseClick() {
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) {
    main->ShowSettingsWindow(false);
  }
}

// The setting is stored only after the entry exists, so the two agree. On failure the box is put
// back without a notification, as otherwise OnAutoStartUnselected would run and try to delete an
// entry that was never made.
void CSettingsWindow::OnAutoStartSelected() {
  if (!auto_start::Enable(CQvClientEnvManager::GetInstance().GetChannelId())) {
    LOG(ERROR) << "CSettingsWindow::OnAutoStartSelected  create auto start lnk failed.";
    auto_run_->SetSelected(false, ui::Notify::kNo);
    return;
  }
  CSettingsModel::GetInstance().Change([](auto& settings) { settings.app.auto_run = 1; });
}

// The mirror of OnAutoStartSelected: if the entry cannot be removed, the box is ticked again
// silently and the stored setting stays as it was.
void CSettingsWindow::OnAutoStartUnselected() {
  if (!auto_start::Disable()) {
    LOG(ERROR) << "CSettingsWindow::OnAutoStartUnselected delete auto start entry failed.";
    auto_run_->SetSelected(true, ui::Notify::kNo);
    return;
  }
  CSettingsModel::GetInstance().Change([](auto& settings) { settings.app.auto_run = 0; });
}

void CSettingsWindow::OnDownloadPathClick() {
  // The settings tell this window of a new folder.
  CSettingsDownloadPathWindow::Run(GetHWND());
}

// Opens the head picture's window over a cover, creating it the first time and reusing it
// afterwards.
void CSettingsWindow::OnHeadImageClick() {
  ShowObscureCover();
  if (!head_image_window_) {
    // The cover is raised first so that it can be the owner: Windows keeps an owned window above
    // its owner, and so the popup is not hidden behind the cover. Without a visible cover the
    // settings own it.
    const HWND owner = IsObscureCoverVisible() ? GetObscureCoverHwnd() : GetHWND();
    head_image_window_ = Create(std::make_unique<CResetUserInfoWindow>(),
                                {ui::WindowKind::kPopup, owner, EditionName(u"RstUserInfoWindow")});
    if (!head_image_window_) {
      // The cover is up already, and with no popup to close there would be nothing to take it
      // away.
      RequestParentHideCover();
      return;
    }
  }
  head_image_window_->OnBeforeShow();
  const ui::Rect settings = GetRect();
  const int width = head_image_window_->GetSize().width;
  // Centred across the settings and kept from starting left of 0 or above it. With the settings at
  // left 100 and 800 wide, a popup of 400 goes to 100 + (800 - 400) / 2 = 300.
  head_image_window_->Move({std::max(0, settings.left + (settings.Width() - width) / 2),
                            std::max(0, settings.top + ui::GetClassFigure("over_window", "top"))});
  head_image_window_->Show(ui::Activation::kTakeFocus);
}

// Exactly one of the two boxes is visible after this. ShowUserInfo reads the edit box's visibility
// to tell whether an edit is in progress.
void CSettingsWindow::ShowNickNameEditor(bool editing) {
  nick_name_box_->SetVisible(!editing);
  nick_name_edit_box_->SetVisible(editing);
}

void CSettingsWindow::OnEditNickNameClick() {
  if (!nick_name_box_) return;
  ShowNickNameEditor(true);
  nick_name_edit_->SetFocus();
}

// Puts the shown name back into the edit, so that the next edit starts from it and not from the
// abandoned text.
void CSettingsWindow::OnCancelNickNameClick() {
  if (!nick_name_box_) return;
  ShowNickNameEditor(false);
  nick_name_edit_->SetText(nick_name_->GetText());
}

// Saving is offered only while the edit differs from the shown name: with "Ann" shown, typing
// "Anna" enables the button, and deleting the last letter disables it again.
void CSettingsWindow::OnNickNameTextChange() {
  if (save_nick_name_) {
    save_nick_name_->SetEnabled(nick_name_edit_->GetText() != nick_name_->GetText());
  }
}

// Checks in order of cost: an unchanged name ends silently, a missing sign-in or a name that
// breaks the rules gives a tip, and only then is a request sent. The editor stays open until the
// answer.
void CSettingsWindow::OnSaveNickNameClick() {
  if (!nick_name_edit_ || nick_name_edit_->GetText() == nick_name_->GetText()) return;
  const Account account = CAccountModel::GetInstance().Get();
  if (!account.IsSignedIn()) return ShowSidebarTip(u"请先登录", NoticeKind::kFailure);
  // The rules are applied to the cleaned name, which is also the one sent, not to the raw text of
  // the edit.
  const WString cleaned = profile::CleanNickName(nick_name_edit_->GetText());
  if (const auto problem = profile::CheckNickName(cleaned))
    return ShowSidebarTip(*problem, NoticeKind::kFailure);

  // The form starts from the user's present profile and only the name is replaced. The name
  // travels encoded, while the plain one is bound to the answer for showing.
  UpdateUserInfoStruct form = profile::FormFor(account.user);
  form.nickName = profile::EncodeNickName(cleaned);
  // An earlier save still under way is cancelled before the new one starts, so that its answer
  // cannot bring back the older name.
  nick_name_request_.CancelTaskTokens();
  nick_name_request_.AddTaskToken(CDataCenter::GetInstance().RequestUpdateUserInfo(
      account.token, form,
      profile::UpdateCompletion(
          "CSettingsWindow::OnUpdateUserInfoResponse", true,
          std::bind_front(&CSettingsWindow::OnUpdateUserInfoResponse, this, cleaned))));
}

// A refusal shows its tip and leaves the editor open with the typed text, so the user can correct
// it. Success shows the name at once and then asks for the profile again, which brings the account
// model up to date.
void CSettingsWindow::OnUpdateUserInfoResponse(const WString& sent,
                                               const profile::UpdateAnswer& answer) {
  if (!answer.ok) return ShowSidebarTip(answer.tip, NoticeKind::kFailure);
  ShowNickNameEditor(false);
  // The name that was sent, without the blanks that the edit may still hold.
  nick_name_->SetText(sent);
  nick_name_edit_->SetText(sent);
  ShowSidebarTip(u"修改成功", NoticeKind::kSuccess);
  if (CLoginInterface* login = CInterfaceComponent::GetLoginInterface()) login->RefreshUserInfo();
}

void CSettingsWindow::OnLogoutClick() {
  // As when clearing the cache, the window may be gone once the confirmation returns.
  const nbase::WeakPtr<CSettingsWindow> self = this;
  if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定退出账号吗") || !self) return;
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // Asked again after the confirmation, because the user may have been signed out while it was
  // open.
  if (!login || !login->IsLogin()) return;
  login->Logout();
  if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) {
    main->ShowSettingsWindow(false);
  }
}
