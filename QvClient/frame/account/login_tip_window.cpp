/*
 * Shows a popup under the avatar with the user's name, picture and membership, and with buttons to
 * sign in, sign out or buy membership. Each showing takes a fresh snapshot of the account and
 * fills the controls from it, first those both editions share, then those of the running edition.
 * Once the pointer leaves the avatar, a timer decides whether the popup goes. A click on a button
 * hides it before the button's command runs.
 */
#include "QvClient/frame/account/login_tip_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/login/user.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/interfaces/player_interface.h"
#include "QvClient/playback/play_interface.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "utility/file_system.h"
#include "utility/string.h"
#include "utility/time.h"

namespace {

constexpr WPARAM kTimerLeave = 1;
constexpr std::chrono::milliseconds kLeaveDelay{1000};

// The tip's figures, the theme's: its gap under the avatar, and edition A's height for a guest
// and for a signed-in user.
int Figure(std::string_view name) {
  return ui::GetClassFigure("login_tip_window", name);
}
// 2099-01-01 at UTC+8. A membership that lasts so long is for life.
constexpr std::int64_t kLifetimeExpiry = 4'070'880'000'000;

}  // namespace

// A snapshot of the user, taken anew for each update. The default values describe a guest, so
// Current can return an empty one when nobody is signed in.
struct CLoginTipWindow::Account {
  enum class State { kSignedOut, kNeverVip, kLapsed, kVip, kLifetimeVip };

  static Account Current() {
    const CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
    if (!login || !login->IsLogin()) return {};
    const login::PersonalInfo user = login->GetUserInfo();
    const std::int64_t expiry = user.vipInfo.expiredTime;
    // Both outcomes are worked out from the expiry in milliseconds, and vipInfo.valid then picks
    // one. An expiry of 0 gives kNeverVip when not valid but kVip when valid; a past or even a
    // future expiry that is not valid gives kLapsed.
    const State member = expiry >= kLifetimeExpiry ? State::kLifetimeVip : State::kVip;
    const State other = expiry < 1 ? State::kNeverVip : State::kLapsed;
    return {.state = user.vipInfo.valid ? member : other,
            .name = user.nickName,
            .head_image = login->GetHeadImagePath(),
            .expiry_date =
                utility::string::s2ws(utility::time::GetDateStringOfTimestampInS(expiry / 1000))};
  }

  bool IsSignedIn() const { return state != State::kSignedOut; }
  bool IsVip() const { return state == State::kVip || state == State::kLifetimeVip; }

  // The skin's class of the head's picture; the user's own, where it is on disk, is set over it.
  const char* AvatarClass() const {
    if (!IsSignedIn()) return "account_tip_head_signed_out";
    return HasOwnPicture() ? "account_tip_head_own" : "account_tip_head_signed_in";
  }
  bool HasOwnPicture() const {
    return IsSignedIn() && utility::fs::FileSystem::path_file_exists(head_image);
  }

  State state = State::kSignedOut;
  WString name;
  WString head_image;
  WString expiry_date;
};

CAccountTip* CreateAccountTip(HWND parent) {
  // The window is handed over as a unique_ptr, so the pointer returned does not own it.
  return ui::Window::Create(std::make_unique<CLoginTipWindow>(),
                            {.kind = ui::WindowKind::kPopup,
                             .parent = parent,
                             .title = EditionName(u"LoginTipWindow"),
                             .focus_on_click = false});
}

std::string CLoginTipWindow::GetWindowClassName() const {
  return EditionName("LoginTipUI");
}

void CLoginTipWindow::InitWindow() {
  for (const auto& [name, handler] : {std::pair{"head_img", &CLoginTipWindow::OnAccountClicked},
                                      {"login", &CLoginTipWindow::OnAccountClicked},
                                      {"nick_name", &CLoginTipWindow::OnAccountClicked},
                                      {"open_vip", &CLoginTipWindow::OnOpenVipClicked},
                                      {"continue_vip", &CLoginTipWindow::OnOpenVipClicked},
                                      {"logout", &CLoginTipWindow::OnLogoutClicked}}) {
    ui::Control* button = nullptr;
    // A name for which no control is found is skipped, and the other buttons are still wired.
    if (!Require(name, button)) continue;
    // The handler is copied into the closure, since the loop's own variable is gone by the time of
    // a click.
    button->AttachClick([this, handler = handler] {
      // Hidden first, because a handler may open a dialog and return only when that closes.
      Hide();
      (this->*handler)();
    });
  }
}

void CLoginTipWindow::ShowUnder(const ui::Rect& avatar) {
  // Kept for OnTimer, which compares it with the cursor position, so it must be in the same
  // coordinates as that.
  avatar_ = avatar;
  UpdateUserInfo();
  // Centres the popup on the avatar: with left 100, width 40 and a popup 200 wide, its left edge
  // is 100 + (40 - 200) / 2 = 20. The update comes before this, as it may resize the window.
  Move({avatar.left + (avatar.Width() - GetSize().width) / 2, avatar.bottom + Figure("gap")});
  Show();
}

void CLoginTipWindow::OnAvatarLeft() {
  // The delay gives the pointer time to cross the gap between avatar and popup.
  SetTimer(kTimerLeave, kLeaveDelay);
}

void CLoginTipWindow::OnTimer(WPARAM id) {
  // Makes the timer fire once for each leave.
  KillTimer(id);
  if (!ui::IsCursorInWindow(GetHWND()) && !avatar_.Contains(ui::GetCursorPos())) Hide();
}

void CLoginTipWindow::UpdateUserInfo() {
  const Account account = Account::Current();
  SetClass("head_img", account.AvatarClass());
  if (account.HasOwnPicture()) {
    // Set after the class, so that the user's picture lies over the skin's.
    SetPicture("head_img", ui::MakeImageText(account.head_image, {.cover = true}));
  }
  SetShown("login", !account.IsSignedIn());
  SetShown("logout", account.IsSignedIn());
  SetShown("nick_name", account.IsSignedIn());
  SetLabel("nick_name", account.name);
  GetEdition().has_membership_tip ? ShowMembershipB(account) : ShowMembershipA(account);
}

void CLoginTipWindow::ShowMembershipA(const Account& account) {
  using enum Account::State;
  SetShown("open_vip_parent", account.IsSignedIn());
  SetShown("logout_parent_box", account.IsSignedIn());
  SetShown("open_vip", account.state == kNeverVip);
  SetShown("continue_vip", account.state != kNeverVip);
  SetLabel("continue_vip", account.state == kLapsed ? u"立即续费" : u"续费VIP");
  if (account.IsVip()) {
    // The parentheses are needed: + binds tighter than ?:, and the prefix belongs before both
    // texts.
    SetLabel("tip_text",
             u"VIP有效期: " + (account.state == kLifetimeVip ? u"永久" : account.expiry_date));
  } else {
    SetLabel("tip_text", account.IsSignedIn() ? u"开通视频VIP，享多项权益" : u"同步多端观看记录");
  }
  // Only the height depends on the sign-in; the width stays, so ShowUnder's centring holds.
  Resize({GetSize().width, Figure(account.IsSignedIn() ? "signedinheight" : "signedoutheight")});
}

void CLoginTipWindow::ShowMembershipB(const Account& account) {
  using enum Account::State;
  const bool lapsed = account.state == kLapsed;
  SetShown("tip_text", !account.IsSignedIn());
  // A guest, a user who never was a member and a lapsed one get this button, a member with an end
  // date gets continue_vip, and a lifetime member gets neither.
  SetShown("open_vip", !account.IsVip());
  SetShown("continue_vip", account.state == kVip);
  SetShown("vip_state_logo", account.IsVip() || lapsed);
  SetClass("vip_state_logo", lapsed ? "account_tip_vip_logo_lapsed" : "account_tip_vip_logo");
  SetClass("open_vip_parent", lapsed ? "account_tip_offer_lapsed" : "account_tip_offer");
  if (account.IsVip()) {
    SetLabel("vip_tip_text",
             account.state == kLifetimeVip ? u"永久会员" : u"会员有效期至" + account.expiry_date);
  } else {
    SetLabel("vip_tip_text", lapsed ? u"会员已过期" : u"减少广告 下载提速 最高4K");
  }
}

void CLoginTipWindow::SetLabel(std::string_view name, WStringView text) {
  // Like the setters below, does nothing when the control is not found.
  if (auto* label = Find<ui::Label>(name)) label->SetText(text);
}

void CLoginTipWindow::SetShown(std::string_view name, bool shown) {
  if (auto* control = Find(name)) control->SetVisible(shown);
}

void CLoginTipWindow::SetClass(std::string_view name, std::string_view skin_class) {
  if (auto* control = Find(name)) control->SetAttribute("class", skin_class);
}

void CLoginTipWindow::SetPicture(std::string_view name, const ui::ImageText& picture) {
  if (auto* control = Find(name)) control->SetBkImage(picture);
}

void CLoginTipWindow::OnAccountClicked() {
  auto* login = CInterfaceComponent::GetLoginInterface();
  if (login) login->ShowLoginWindow(nullptr, nullptr, true);
}

void CLoginTipWindow::OnOpenVipClicked() {
  // Playback pauses and full screen ends before the page opens. Each interface is checked by
  // itself, so a missing player does not keep the page from opening.
  if (auto* play = CInterfaceComponent::GetPlayInterface()) play->Pause(PlayState::kPaused);
  if (auto* player = CInterfaceComponent::GetPlayerInterface()) {
    if (player->IsFullScreen()) player->ExitFullScreen();
  }
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->OpenVipPage();
}

void CLoginTipWindow::OnLogoutClicked() {
  // The main window outlives every loop. Only edition B darkens it.
  auto* covered = ByEdition<CMainInterface*>(nullptr, CInterfaceComponent::GetMainInterface());
  if (covered) covered->ShowObscureCover();
  const bool confirmed = CMessageBoxWindow::Confirm(
      covered ? covered->GetObscureCoverHwnd() : GetParent(), u"确定退出账号吗");
  // Runs whatever the answer, or the main window would stay dark after a refusal.
  if (covered) covered->HideObscureCover();
  // Fetched only after the dialog has closed, so no pointer to it is held while the dialog runs.
  auto* login = CInterfaceComponent::GetLoginInterface();
  if (confirmed && login) login->Logout();
}
