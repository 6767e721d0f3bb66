/*
 * Runs the personal centre: the user's header, four tabs that each host a child window, and the
 * work that follows sign-in, sign-out, history and download events. InitWindow finds the controls,
 * wires clicks and events and opens the history tab; if a control is missing, nothing is wired and
 * the flag it leaves makes the handlers return early. Tab windows are made on first need and
 * placed in one host control. A click goes through OnTabSelected, which checks login and
 * membership and can go back to the former tab, while the program uses SwitchTab, which skips
 * those checks. The user id last shown tells a new user from a repeated event.
 */
#include "QvClient/frame/personal/personal_center_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/envelope.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/login/user.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/personal/favorite_module_window.h"
#include "QvClient/frame/personal/history_popups.h"
#include "QvClient/frame/personal/history_windows.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/download_tabs_interface.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/watch_history_model.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/personal/history_section_cards.h"
#include "platform/base/thread.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/time.h"

namespace {

// 2099-01-01 at UTC+8. A membership that lasts so long is for life.
constexpr std::int64_t kLifetimeExpiry = 4'070'880'000'000;

// The order must match the values of PersonalCenterTab, because indexes and tabs are cast into
// each other. The titles below follow the same order.
constexpr std::array<const char*, 4> kTabOptions = {"watch_history", "favorited", "downloading",
                                                    "downloaded"};
constexpr std::array<const char16_t*, 4> kSwitchTitles = {
    u"QvClienHistoryModuleWindow", u"FavoriteModuleWindow", u"FullHistoryWindow",
    u"FullHistoryWindow"};

std::size_t Index(PersonalCenterTab tab) {
  return static_cast<std::size_t>(tab);
}

bool IsDownloadTab(PersonalCenterTab tab) {
  return tab == PersonalCenterTab::kDownloading || tab == PersonalCenterTab::kDownloaded;
}

// The title of a tab's window, which nothing looks up.
WString TitleFor(const char16_t* name) {
  const WString text(name);
  // A name that already has the prefix stays as it is, such as the history tab's;
  // FavoriteModuleWindow and the rest go through EditionName.
  return text.starts_with(u"QvClien") ? text : EditionName(text);
}

// A download tab while the downloads feature has not registered its windows.
class CEmptyTabWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return EditionName("EmptyTabWindow"); }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "EmptyTabUI.xml"; }
};

CDownloadTabsInterface* GetDownloadTabs() {
  // Null when nothing usable is registered, and EnsureTabWindow then makes a CEmptyTabWindow.
  return dynamic_cast<CDownloadTabsInterface*>(
      CInterfaceComponent::GetInstance().Find(CDownloadTabsInterface::kName));
}

}  // namespace

CPersonalCenterWindow::CPersonalCenterWindow() = default;
// Defined where CHistoryWindows is a complete type, which the owning pointer needs in order to
// delete it.
CPersonalCenterWindow::~CPersonalCenterWindow() = default;

std::string CPersonalCenterWindow::GetWindowClassName() const {
  return EditionName("PersonalCenterUI");
}

std::unique_ptr<ui::Control> CPersonalCenterWindow::CreateControl(std::string_view element) {
  if (element == "HistoryHCardBox") return std::make_unique<CHistoryHCardBox>();
  return CreateWindowBox(element);
}

void CPersonalCenterWindow::InitWindow() {
  // Made before the controls are looked up: its constructor registers the history interface, so
  // the pop-ups can be had even if this window's skin is incomplete.
  history_popups_ = std::make_unique<CHistoryWindows>();
  // The tip text is required only in an edition that has it. Elsewhere its pointer is not looked
  // up here, so code shared by the editions tests it before use.
  has_controls_ = Require("head_img", head_image_) && Require("nick_name", nick_name_) &&
                  Require("logout", logout_) && Require("setting", setting_) &&
                  Require("expired_date", expired_date_) && Require("open_vip", open_vip_) &&
                  Require("continue_vip", continue_vip_) &&
                  Require("clear_history", clear_history_) && Require("client", client_) &&
                  (!GetEdition().has_membership_tip || Require("vip_tip_text", vip_tip_text_));
  // The flag in the condition ends the loop at the first missing tab, so a later tab that is found
  // cannot hide the failure.
  for (std::size_t i = 0; has_controls_ && i < tabs_.size(); ++i) {
    has_controls_ = Require(kTabOptions[i], tabs_[i]);
  }
  // No click or event is connected past this point, but calls from outside can still arrive, which
  // is why the public paths test the flag again.
  if (!has_controls_) return;

  head_image_->AttachClick(nbase::Bind(&CPersonalCenterWindow::OnAvatarClicked, this));
  nick_name_->AttachClick(nbase::Bind(&CPersonalCenterWindow::OnAvatarClicked, this));
  logout_->AttachClick(nbase::Bind(&CPersonalCenterWindow::OnLogoutClicked, this));
  setting_->AttachClick([] {
    if (auto* main = CInterfaceComponent::GetMainInterface()) main->ShowSettingsWindow(true);
  });
  for (ui::Control* vip : {open_vip_, continue_vip_}) {
    vip->AttachClick([] {
      if (auto* main = CInterfaceComponent::GetMainInterface()) main->OpenVipPage();
    });
  }
  clear_history_->AttachClick(nbase::Bind(&CPersonalCenterWindow::OnClearHistoryClicked, this));
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    const auto tab = static_cast<PersonalCenterTab>(i);
    tabs_[i]->Attach(ui::EventType::kSelect,
                     nbase::Bind(&CPersonalCenterWindow::OnTabSelected, this, tab));
    tabs_[i]->Attach(ui::EventType::kUnselect,
                     nbase::Bind(&CPersonalCenterWindow::OnTabUnselected, this, tab));
  }

  UpdateUserInfo();

  auto& hub = CEventHub::GetInstance();
  // One handler serves both a sign-in and an arrived picture. It compares user ids, so a picture
  // for the user on show does not reload the history.
  const auto changed = nbase::Bind(&CPersonalCenterWindow::OnLoginStateChanged, this);
  hub.Subscribe(AppEvent::kLoginSucceed, changed);
  hub.Subscribe(AppEvent::kHeadImageReady, changed);
  // Handled in a task of its own rather than inside the notification, as OnLogout ends in a tab
  // switch that reloads the history.
  hub.Subscribe(AppEvent::kLogout, ToWeakCallback([this] {
                  nbase::ThreadManager::PostTask(
                      kThreadUi, nbase::Bind(&CPersonalCenterWindow::OnLogout, this));
                }));
  hub.Subscribe(AppEvent::kMainRestored,
                nbase::Bind(&CPersonalCenterWindow::UploadLocalHistory, this));
  hub.Subscribe(AppEvent::kHistoryCleared,
                nbase::Bind(&CPersonalCenterWindow::RefreshHistory, this));
  hub.Subscribe(AppEvent::kDownloadAdded, nbase::Bind(&CPersonalCenterWindow::OnDownloadEvent, this,
                                                      PersonalCenterTab::kDownloading));
  hub.Subscribe(AppEvent::kDownloadFinished, nbase::Bind(&CPersonalCenterWindow::OnDownloadEvent,
                                                         this, PersonalCenterTab::kDownloaded));

  // The quiet selection sends no select event, so the handler is called by hand and the history
  // tab opens exactly once.
  SelectTabQuietly(PersonalCenterTab::kHistory);
  OnTabSelected(PersonalCenterTab::kHistory);
}

void CPersonalCenterWindow::OnPageArgument(const PageArgument& argument) {
  if (const auto* tab = std::get_if<PersonalCenterTab>(&argument)) {
    SwitchTab(*tab);
    // SwitchTab has just loaded the tab's content; the mark keeps OnPageShown from asking for it a
    // second time.
    switched_ = true;
  }
}

void CPersonalCenterWindow::OnPageShown() {
  // Reads and clears the mark in one step, so only one showing skips the refresh.
  if (!std::exchange(switched_, false)) RefreshHistory();
}

// The user's part.

void CPersonalCenterWindow::RefreshHistory() {
  UpdateUserInfo();
  // A hidden history window is left alone, since it reloads when its tab is shown.
  if (history_window_ && history_window_->IsVisible()) history_window_->ReloadHistory();
  if (favorite_window_ && favorite_window_->IsVisible()) favorite_window_->ReloadIfFailed();
}

void CPersonalCenterWindow::SetHeadImage(const ui::ImageText& normal, const ui::ImageText& hot) {
  head_image_->SetStateImage(ui::State::kNormal, normal);
  head_image_->SetStateImage(ui::State::kHot, hot);
}

void CPersonalCenterWindow::UpdateUserInfo() {
  if (!has_controls_) return;
  if (vip_tip_text_) vip_tip_text_->SetText(u"减少广告 下载提速 最高4K");
  const Account account = CAccountModel::GetInstance().Get();
  // Signed out, the header is reset as a whole, and nothing below runs with an empty account.
  if (!account.IsSignedIn()) return ResetUserInfo();

  // Until the user's own picture is on disk.
  head_image_->SetAttribute("class", "personal_head_signed_in");
  // Without login events here, the sign-out button follows the user in this.
  if (!GetEdition().has_personal_login_events) logout_->SetVisible(true);
  setting_->SetVisible(true);
  // OnLoginStateChanged compares this with the next account, so it has to read the value before it
  // calls this method.
  shown_user_id_ = account.user.id;
  nick_name_->SetText(account.user.nickName);
  ShowMembership(account);

  const WString head = CAccountModel::GetInstance().GetHeadImagePath();
  // The path can be known before the file is there. The class image then stays until the event for
  // a finished picture leads here again.
  if (!account.user.headImgUrl.empty() && utility::fs::FileSystem::path_file_exists(head)) {
    SetHeadImage(ui::MakeImageText(head, {.cover = true}), "");
  }
}

void CPersonalCenterWindow::ShowMembership(const Account& account) {
  const login::VipInfo& vip = account.user.vipInfo;
  // The expiry is in milliseconds and the date helper takes seconds: 1,700,000,000,500 becomes
  // 1,700,000,000. Negative values are raised to 0 before the unsigned cast, which would turn them
  // into huge dates.
  const WString expiry =
      vip.expiredTime >= kLifetimeExpiry
          ? WString(u"永久会员")
          : utility::string::s2ws(utility::time::GetDateStringOfTimestampInS(
                static_cast<std::uint64_t>(std::max<std::int64_t>(0, vip.expiredTime)) / 1000));
  // Without the tip text the valid flag alone decides: a member sees the renewal button and the
  // date, anybody else the button to join.
  if (!GetEdition().has_membership_tip) {
    open_vip_->SetVisible(!vip.valid);
    continue_vip_->SetVisible(vip.valid);
    expired_date_->SetVisible(vip.valid);
    if (vip.valid) expired_date_->SetText(u"VIP有效期: " + expiry);
    return;
  }
  // A former member has an expiry above 0 but no valid membership. Not valid with
  // 1,700,000,000,000 gives the renewal button; not valid with 0 gives the button to join.
  const bool lapsed = !vip.valid && vip.expiredTime > 0;
  open_vip_->SetVisible(!vip.valid && !lapsed);
  continue_vip_->SetVisible(vip.valid || lapsed);
  // For a lapsed membership the tip keeps the general text that UpdateUserInfo set just before.
  if (vip.valid) {
    vip_tip_text_->SetText(vip.expiredTime >= kLifetimeExpiry ? expiry : u"有效期至" + expiry);
  }
}

void CPersonalCenterWindow::ResetUserInfo() {
  if (vip_tip_text_) vip_tip_text_->SetText(u"减少广告 下载提速 最高4K");
  head_image_->SetAttribute("class", "personal_head_signed_out");
  nick_name_->SetText(u"登录/注册");
  open_vip_->SetVisible(false);
  continue_vip_->SetVisible(false);
  // Signed out, the line for the expiry date carries an invitation to sign in instead, so it is
  // shown although there is no date.
  expired_date_->SetVisible(true);
  expired_date_->SetText(ByEdition(u"同步多端观看记录", u"同步观看记录"));
  setting_->SetVisible(false);
  if (!GetEdition().has_personal_login_events) logout_->SetVisible(false);
  // Ids of users on show start at 1, so after this the next sign-in counts as a new user, even if
  // the same person comes back.
  shown_user_id_ = 0;
}

// Tabs.

void CPersonalCenterWindow::SelectTabQuietly(PersonalCenterTab tab) {
  // Without notification neither the select nor the unselect handler runs, so this only moves the
  // mark; hosting and showing a window is up to the caller.
  tabs_[Index(tab)]->SetSelected(true, ui::Notify::kNo);
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (i != Index(tab)) tabs_[i]->SetSelected(false, ui::Notify::kNo);
  }
}

HWND CPersonalCenterWindow::GetTabHwnd(PersonalCenterTab tab) const {
  switch (tab) {
    case PersonalCenterTab::kHistory:
      return history_window_ ? history_window_->GetHWND() : nullptr;
    case PersonalCenterTab::kFavorites:
      return favorite_window_ ? favorite_window_->GetHWND() : nullptr;
    case PersonalCenterTab::kDownloading:
    case PersonalCenterTab::kDownloaded: {
      // The download tabs are the third and fourth, so indexes 2 and 3 become slots 0 and 1. Only
      // bare handles are kept for them, and such a handle does not notice when its window is
      // destroyed, hence the test.
      const HWND window = download_windows_[Index(tab) - 2];
      return ui::IsWindow(window) ? window : nullptr;
    }
  }
  return nullptr;
}

CDownloadTaskWindowInterface* CPersonalCenterWindow::GetDownloadWindow(
    PersonalCenterTab tab) const {
  // A CEmptyTabWindow does not have this interface, so the cast gives null for it; callers test
  // the result before they use it.
  return IsDownloadTab(tab)
             ? dynamic_cast<CDownloadTaskWindowInterface*>(ui::Window::FromHandle(GetTabHwnd(tab)))
             : nullptr;
}

bool CPersonalCenterWindow::EnsureTabWindow(PersonalCenterTab tab, const WString& title) {
  // A window that is there is kept, so the title counts only for the call that creates it.
  if (GetTabHwnd(tab)) return true;
  const ui::WindowOptions options{
      .kind = ui::WindowKind::kChild, .parent = GetHWND(), .title = title};
  switch (tab) {
    case PersonalCenterTab::kHistory:
      history_window_ = ui::Window::Create(std::make_unique<CHistoryModuleWindow>(), options);
      break;
    case PersonalCenterTab::kFavorites:
      favorite_window_ = ui::Window::Create(std::make_unique<CFavoriteModuleWindow>(), options);
      break;
    case PersonalCenterTab::kDownloading:
    case PersonalCenterTab::kDownloaded: {
      HWND& window = download_windows_[Index(tab) - 2];
      // The windows of the downloads feature come from its interface, and just the handle is
      // stored here, as it is for the empty window.
      if (CDownloadTabsInterface* tabs = GetDownloadTabs()) {
        const auto kind = tab == PersonalCenterTab::kDownloading ? DownloadTab::kDownloading
                                                                 : DownloadTab::kDownloaded;
        const CDownloadTaskWindowInterface* made =
            tabs->CreateTaskWindow(kind, GetHWND(), nbase::WideToUtf8(title));
        window = made ? made->GetHwnd() : nullptr;
      } else {
        const auto* empty = ui::Window::Create(std::make_unique<CEmptyTabWindow>(), options);
        window = empty ? empty->GetHWND() : nullptr;
      }
      break;
    }
  }
  // Asks again through the common lookup, so a failed creation of whatever kind comes out as
  // false.
  return GetTabHwnd(tab) != nullptr;
}

void CPersonalCenterWindow::ShowTabWindow(PersonalCenterTab tab) {
  // EnsureTabWindow must have succeeded for this tab, because the history window is used below
  // without a test. The caller has hidden the host, which is shown again only when the new window
  // is in place.
  client_->SetHostedWindow(GetTabHwnd(tab));
  shown_tab_ = tab;
  if (tab == PersonalCenterTab::kHistory) history_window_->ReloadHistory();
  client_->ShowWindowBox(false);
}

// The checks of a click. False when the tab stays closed.
bool CPersonalCenterWindow::MayOpen(PersonalCenterTab tab) {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // Without the login feature nobody can be checked, and only the history tab opens.
  if (!login) return tab == PersonalCenterTab::kHistory;
  const bool signed_in = login->IsLogin();
  // Both helpers return false so that they can end a condition: a member passes at the first
  // operand, while anybody else gets the page and the tab stays closed.
  const auto open_vip_page = [] {
    if (auto* main = CInterfaceComponent::GetMainInterface()) main->OpenVipPage();
    return false;
  };
  const auto show_login = [login] {
    login->ShowLoginWindow(nullptr, nullptr, true);
    return false;
  };
  switch (tab) {
    case PersonalCenterTab::kHistory:
    case PersonalCenterTab::kFavorites:
      return true;
    case PersonalCenterTab::kDownloading:
      if (!signed_in) return show_login();
      return login->IsVip() || open_vip_page();
    case PersonalCenterTab::kDownloaded:
      if (signed_in) return login->IsVip() || open_vip_page();
      // Signed out, a user saved on this device may still see the finished downloads: a saved id
      // of 7 opens the tab, an id of 0 brings up the login window and refuses.
      return login->GetSavedUserInfo().id > 0 || show_login();
  }
  return false;
}

bool CPersonalCenterWindow::OnTabSelected(PersonalCenterTab tab) {
  if (!has_controls_) return false;
  // Still the tab that was left, since this value changes only once a new window is hosted.
  const PersonalCenterTab previous = shown_tab_;
  // Hidden before the checks, which may open a login window, so the refusing branch has to show
  // the former tab's window again.
  client_->HideWindowBox(false);
  if (!MayOpen(tab) || !EnsureTabWindow(tab, EditionName(u"FullHistoryWindow"))) {
    // The tab that was left shows again, as if the click had not happened.
    SelectTabQuietly(previous);
    if (previous == PersonalCenterTab::kHistory) clear_history_->SetVisible(true);
    // On the first call from InitWindow there may be no former window to show.
    if (GetTabHwnd(previous)) client_->ShowWindowBox(false);
    return false;
  }
  // The history tab's own button; the kit may tell of the other tab's unselection only later.
  clear_history_->SetVisible(tab == PersonalCenterTab::kHistory);
  ShowTabWindow(tab);
  if (tab == PersonalCenterTab::kFavorites) {
    // Signed out, the tab does open, but without anybody's favourites and with the login window in
    // front.
    if (IsUserSignedIn()) {
      favorite_window_->ReloadFavorites();
    } else {
      favorite_window_->ClearContent();
      if (auto* login = CInterfaceComponent::GetLoginInterface()) {
        login->ShowLoginWindow(nullptr, nullptr, true);
      }
    }
  }
  return true;
}

void CPersonalCenterWindow::OnTabUnselected(PersonalCenterTab tab) {
  if (!has_controls_) return;
  // The clear button belongs to the history tab; a refused click on another tab brings it back in
  // OnTabSelected.
  if (tab == PersonalCenterTab::kHistory) clear_history_->SetVisible(false);
  client_->HideWindowBox(false);
}

void CPersonalCenterWindow::SwitchTab(PersonalCenterTab tab) {
  // Opens the tab without the checks of a click, for page arguments and the sign-out. If the
  // window cannot be made, the current tab and its selection stay untouched.
  if (!has_controls_ || !EnsureTabWindow(tab, TitleFor(kSwitchTitles[Index(tab)]))) return;
  SelectTabQuietly(tab);
  // The host is hidden while its window is exchanged and the content reloaded, and shown only at
  // the end.
  client_->HideWindowBox(false);
  client_->SetHostedWindow(GetTabHwnd(tab));
  shown_tab_ = tab;
  if (tab == PersonalCenterTab::kHistory) history_window_->ReloadHistory();
  if (tab == PersonalCenterTab::kFavorites) favorite_window_->ReloadFavorites();
  client_->ShowWindowBox(false);
  clear_history_->SetVisible(tab == PersonalCenterTab::kHistory);
}

// The account's duties.

void CPersonalCenterWindow::OnLoginStateChanged() {
  if (!has_controls_) return;
  const Account account = CAccountModel::GetInstance().Get();
  // Worked out before UpdateUserInfo overwrites the id on show. From 0 to 42 is a new user and
  // reloads the history; 42 followed by 42, as when the picture arrives, is not.
  const bool same_user =
      account.IsSignedIn() && shown_user_id_ >= 1 && shown_user_id_ == account.user.id;
  const bool follows = GetEdition().has_personal_login_events;
  if (follows) logout_->SetVisible(true);
  UpdateUserInfo();
  // Both editions show the new user's history: the tab would go on showing the former owner's.
  if (!same_user) {
    // A hidden tab loads when it is shown; loading it now would only race with that.
    if (tabs_[Index(PersonalCenterTab::kHistory)]->IsSelected() && history_window_ &&
        history_window_->IsVisible()) {
      history_window_->ReloadHistory();
    }
    UploadLocalHistory();
  }
  // Comes after UpdateUserInfo, which can make the line visible again.
  if (follows) expired_date_->SetVisible(false);
  for (const PersonalCenterTab tab :
       {PersonalCenterTab::kDownloading, PersonalCenterTab::kDownloaded}) {
    // Null for a tab that was not opened or has no download window, which then has nothing to
    // reload.
    if (auto* window = GetDownloadWindow(tab)) window->ReloadTasks();
  }
}

void CPersonalCenterWindow::OnLogout() {
  if (!has_controls_) return;
  ResetUserInfo();
  // ResetUserInfo leaves the sign-out button alone in this edition, so it is hidden here.
  if (GetEdition().has_personal_login_events) {
    logout_->SetVisible(false);
    expired_date_->SetVisible(true);
  }
  if (auto* window = GetDownloadWindow(PersonalCenterTab::kDownloaded)) window->ClearTasks();
  // The favourites belong to the user who left and must go even while their tab is hidden.
  if (favorite_window_) favorite_window_->ClearContent();
  // Done last, when the header and the other tabs are already cleared. It also leads away from a
  // tab that needs a login.
  SwitchTab(PersonalCenterTab::kHistory);
}

// A download tab is made, hidden, for a task that comes before the tab was opened, so that it lists
// the tasks from the start. A tab that is there follows the downloads model, which has told it
// already. False, which stops the event, when it cannot be made.
bool CPersonalCenterWindow::OnDownloadEvent(PersonalCenterTab tab) {
  // Or the empty window of a tab without the downloads feature.
  if (GetTabHwnd(tab)) return true;
  const bool downloading = tab == PersonalCenterTab::kDownloading;
  return EnsureTabWindow(tab,
                         EditionName(downloading ? u"DownloadingWindow" : u"DownloadedWindow"));
}

void CPersonalCenterWindow::UploadLocalHistory() {
  // This also runs each time the main window is restored, so being signed out is an ordinary case
  // and ends it quietly.
  if (!IsUserSignedIn()) return;
  const channel::HistoryList waiting = CWatchHistoryModel::GetInstance().GetNotUploaded();
  if (waiting.empty()) return;
  // Unlike the uploads of the history windows, this one takes the answer, because it has to mark
  // what arrived.
  upload_request_.AddTaskToken(CDataCenter::GetInstance().UploadHistory(
      GetLoginToken(), waiting,
      std::bind_front(&CPersonalCenterWindow::OnUploadHistoryResponse, this)));
}

// `seasons` are those of the batches that the service accepted: a refused batch leaves its own
// seasons to the next sync, and no others.
void CPersonalCenterWindow::OnUploadHistoryResponse(const api::Reply<api::Ack>& last,
                                                    const std::vector<std::string>& seasons) {
  LOG_IF(ERROR, !last.IsRead())
      << "CPersonalCenterWindow::OnUploadHistoryResponse upload history failed:"
      << (last.refusal() ? json_util::Quote(last.refusal()->code + " " + last.refusal()->msg) : "");
  // Runs even when the last reply was a failure: of three batches with the third refused, the
  // seasons of the first two are marked and not sent again.
  CWatchHistoryModel::GetInstance().MarkUploaded(seasons);
}

// Buttons.

void CPersonalCenterWindow::OnAvatarClicked() {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // For a signed-in user a click on the picture or the name does nothing.
  if (login && !login->IsLogin()) login->ShowLoginWindow(nullptr, nullptr, true);
}

void CPersonalCenterWindow::OnLogoutClicked() {
  // Edition B darkens the main window under the question; the main window outlives every loop.
  CMainInterface* covered =
      ByEdition<CMainInterface*>(nullptr, CInterfaceComponent::GetMainInterface());
  if (covered) covered->ShowObscureCover();
  // Null when no cover is used or it has no window; the question then takes this window as its
  // parent.
  const HWND cover = covered ? covered->GetObscureCoverHwnd() : nullptr;
  const bool confirmed = CMessageBoxWindow::Confirm(cover ? cover : GetHWND(), u"确定退出账号吗",
                                                    CMessageBoxWindow::Kind::kGraveQuestion);
  // Lifted whatever the answer was, before the sign-out starts.
  if (covered) covered->HideObscureCover();
  // Fetched and asked after the question is closed, since the user may have been signed out while
  // it was open.
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (confirmed && login && login->IsLogin()) login->Logout();
}

void CPersonalCenterWindow::OnClearHistoryClicked() {
  // The question runs its own message loop, in which this window can be destroyed. The pointer
  // lives on the stack, so it can still be tested afterwards, and no member is touched before that
  // test.
  const nbase::WeakPtr<CPersonalCenterWindow> alive(this);
  if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定清空观看历史吗") || !alive) return;
  // The button stands on the history tab, so the tab is there.
  if (!history_window_) return;
  // The answer may come long after the click, so the callback is a weak one that does not reach a
  // window already gone.
  history_window_->ClearAllHistory(ToWeakCallback([this](bool cleared) {
    if (!cleared) return CMessageBoxWindow::Notice(GetHWND(), kHistoryClearRefused);
    // Sent only after the service agreed and the tab is empty. It also comes back to this window
    // through RefreshHistory, which reloads the tab if it is visible.
    CEventHub::GetInstance().Notify(AppEvent::kHistoryCleared);
  }));
}
