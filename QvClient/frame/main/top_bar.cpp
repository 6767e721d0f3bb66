/*
 * Connects the top bar's controls to the rest of the client. Most of them are listed in one table,
 * from which the constructor attaches handlers that report to the main window by message. The
 * search box is served here instead: focus, clicks and typing drive its drop-downs, and submitting
 * starts a search. The sign-in state and the unread badge follow the account and messages models,
 * each through an update method that is run once at the start and again on a change. Most controls
 * are looked up by name at each use, so a skin may leave some out.
 */
#include "QvClient/frame/main/top_bar.h"

#include <cstdio>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/login/user.h"
#include "QvClient/frame/main/search_drop_downs.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/messages_model.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/box.h"
#include "platform/kit/label.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

constexpr char kBar[] = "main_bar";
constexpr char kHistory[] = "main_history_btn";
constexpr char kSearchEdit[] = "main_search_edit";
constexpr char kAvatar[] = "main_login_btn";
constexpr char kSignIn[] = "user_login_btn";

// One control event to report. The event told to the main window and the kit event that triggers
// it are separate fields; a row that gives only name and control means a click for both.
struct Report {
  const char* name;
  TopBarControl control;
  TopBarEvent event = TopBarEvent::kClick;
  ui::EventType trigger = ui::EventType::kClick;
};

// A control has one row for each event reported, so the avatar has three. The handlers keep
// references to these rows, which the array's static storage makes valid for the whole run.
constexpr Report kReports[] = {
    {kSearchEdit, TopBarControl::kSearchEdit, TopBarEvent::kButtonUp, ui::EventType::kButtonUp},
    {kAvatar, TopBarControl::kAvatar},
    {kAvatar, TopBarControl::kAvatar, TopBarEvent::kHover, ui::EventType::kMouseHover},
    {kAvatar, TopBarControl::kAvatar, TopBarEvent::kLeave, ui::EventType::kMouseLeave},
    {kSignIn, TopBarControl::kSignIn},
    {kSignIn, TopBarControl::kSignIn, TopBarEvent::kHover, ui::EventType::kMouseHover},
    {kSignIn, TopBarControl::kSignIn, TopBarEvent::kLeave, ui::EventType::kMouseLeave},
    {kHistory, TopBarControl::kHistory},
    {kHistory, TopBarControl::kHistory, TopBarEvent::kHover, ui::EventType::kMouseHover},
    {kHistory, TopBarControl::kHistory, TopBarEvent::kLeave, ui::EventType::kMouseLeave},
    {"main_refresh_btn", TopBarControl::kRefresh},
    {"main_feedback_btn", TopBarControl::kFeedback},
    {"main_message_btn", TopBarControl::kMessages},
    {"main_setting_btn", TopBarControl::kSettings},
    {"main_download_btn", TopBarControl::kDownloads},
    {"main_minbtn", TopBarControl::kMinimize},
    {"max_btn", TopBarControl::kMaximize},
    {"restore_btn", TopBarControl::kRestore},
    {"main_close_btn", TopBarControl::kClose},
};

// Leaves out the history button's hover and leave where the edition has no popup for them. Its
// click is reported in every edition.
bool IsInEdition(const Report& report) {
  if (report.control == TopBarControl::kHistory && report.event != TopBarEvent::kClick) {
    return GetEdition().has_history_hover_popup;
  }
  return true;
}

// A control that is not found gets no handler, and the rest of the bar is set up all the same.
void Attach(ui::Box& root, std::string_view name, ui::EventType type, ui::EventHandler handler) {
  ui::Control* control = nullptr;
  if (root.Require(name, control)) control->Attach(type, std::move(handler));
}

}  // namespace

int CTopBar::GetHeight() {
  return ui::GetClassFigure("top_bar_size", "height");
}

// The drop-downs exist only if the skin has the search frame. The focus and text handlers are
// attached inside that branch, after the object is made, and so use it unchecked; methods that can
// be called without it test the pointer first.
CTopBar::CTopBar(ui::Box& root, HWND main_window, Place place) : root_(root), place_(place) {
  ReportEvents(main_window);
  const auto submit = nbase::Bind(&CTopBar::OnSearchSubmit, this);
  Attach(root_, kSearchEdit, ui::EventType::kReturn, submit);
  Attach(root_, "main_search_btn", ui::EventType::kClick, submit);

  if (auto* frame = root_.Find("search_parent_box")) {
    drop_downs_ = std::make_unique<CSearchDropDowns>(*frame, GetSource());
    Attach(root_, kSearchEdit, ui::EventType::kSetFocus,
           nbase::Bind(&CTopBar::OnSearchFocus, this, false));
    // A click into the box that has the focus already.
    Attach(root_, kSearchEdit, ui::EventType::kButtonUp,
           nbase::Bind(&CTopBar::OnSearchFocus, this, true));
    Attach(root_, kSearchEdit, ui::EventType::kKillFocus,
           nbase::Bind(&CTopBar::OnSearchFocusLost, this));
    Attach(root_, kSearchEdit, ui::EventType::kTextChange,
           [this] { drop_downs_->OnTextChanged(GetSearchText()); });
  }

  CAccountModel::GetInstance().Subscribe(nbase::Bind(&CTopBar::UpdateLoginState, this));
  UpdateLoginState();
  CMessagesModel::GetInstance().Subscribe(nbase::Bind(&CTopBar::UpdateMessageBadge, this));
  UpdateMessageBadge();
}

// With nothing unread the badge is hidden; its text is set regardless, so it is right when the
// badge next appears.
void CTopBar::UpdateMessageBadge() {
  auto* badge = root_.Find<ui::Label>("user_msg_count_tip");
  if (!badge) return;
  const int unread = CMessagesModel::GetInstance().GetNewUnreadTotal();
  badge->SetVisible(unread > 0);
  badge->SetText(nbase::Utf8ToWide(FormatUnreadCount(unread)));
}

// Defined here because the header only declares CSearchDropDowns, and deleting the one held needs
// the full class.
CTopBar::~CTopBar() = default;

// The names cross over: the bar over the banner is the search's kTopBar, the one in the main
// window its kMainBar. SetSearchText compares with this to tell its own searches from the other
// bar's.
SearchSource CTopBar::GetSource() const {
  return place_ == Place::kOverBanner ? SearchSource::kTopBar : SearchSource::kMainBar;
}

// A click that gives the box its focus arrives here twice, once for the focus and once for the
// button's release. The second call ends early when the first has opened a drop-down; when none is
// showing, a click opens them again.
void CTopBar::OnSearchFocus(bool clicked) {
  auto* edit = root_.Find(kSearchEdit);
  if (!edit || !edit->IsFocused() || (clicked && drop_downs_->IsShowing())) return;
  ShowSearchFocus(true);
  drop_downs_->OnFocus();
}

void CTopBar::OnSearchFocusLost() {
  ShowSearchFocus(false);
  // The drop-downs take no focus, so it went elsewhere.
  drop_downs_->HideAll();
}

void CTopBar::HideSearchDropDowns() {
  if (drop_downs_) drop_downs_->HideAll();
}

bool CTopBar::HasSearchFocus() const {
  // Also while another program is active: the box has the keyboard again when the window is.
  const auto* edit = root_.Find(kSearchEdit);
  return edit && edit->GetWindow() && edit->GetWindow()->GetFocusedControl() == edit;
}

void CTopBar::FocusSearch() {
  if (auto* edit = root_.Find(kSearchEdit)) edit->SetFocus();
}

void CTopBar::OnMainWindowMoved() {
  if (drop_downs_) drop_downs_->OnOwnerMoved();
}

void CTopBar::SetVisible(bool visible) {
  SetControlVisible(kBar, visible);
}

void CTopBar::SetBackdrop(double opacity) {
  // Room for "#", eight hex digits and the closing zero.
  char color[10];
  // `opacity` runs from 0 to 1 and becomes the top byte, cut down to a whole number: 0.5 gives
  // 127, so the text starts with "#7F". The theme's own alpha is masked off, so only its red,
  // green and blue are used.
  const auto alpha = static_cast<ui::Color>(opacity * 0xFF);
  std::snprintf(color, sizeof color, "#%08X",
                alpha << 24 | (ui::ParseColor("top_bar_backdrop") & 0xFFFFFF));
  if (auto* bar = root_.Find(kBar)) bar->SetBkColor(color);
}

WString CTopBar::GetSearchText() const {
  const auto* edit = root_.Find(kSearchEdit);
  return edit ? edit->GetText() : WString();
}

void CTopBar::SetHistoryTooltip(const WString& text) {
  if (auto* button = root_.Find("main_history_btn")) button->SetToolTipText(text);
}

void CTopBar::SetSearchText(const WString& text, SearchSource source) {
  auto* edit = root_.Find<ui::RichEdit>(kSearchEdit);
  if (!edit || !drop_downs_) return;
  if (source == GetSource()) {
    // The user's next change is taken for the program's, as the box would have seen one.
    if (place_ == Place::kOverBanner) drop_downs_->SkipNextChange();
    return;
  }
  // Equal text must end here, before the skip is set: no change would follow to use it up, and the
  // user's next typing would be ignored instead.
  if (edit->GetText() == text) return;
  // Set before the text, because writing the text raises the change that is to be skipped.
  drop_downs_->SkipNextChange();
  edit->SetText(text);
}

void CTopBar::ShowSearchFocus(bool focused) {
  auto* frame = root_.Find("search_parent_box");
  if (frame) frame->SetAttribute("class", focused ? "search_frame_focused" : "search_frame");
}

// The two buttons share one job, so exactly one is meant to be visible at a time.
void CTopBar::UpdateMaxRestoreButtons(bool show_maximize) {
  SetControlVisible("max_btn", show_maximize);
  SetControlVisible("restore_btn", !show_maximize);
}

// Goes through the table once, leaving out rows that do not apply to this skin or edition. The
// rectangle sent along is read when the event happens, so it is right after the window has moved.
void CTopBar::ReportEvents(HWND main_window) {
  for (const Report& report : kReports) {
    // A skin without a sign-in button leaves that job to the avatar.
    const bool absent = report.control == TopBarControl::kSignIn && !root_.Find(kSignIn);
    if (absent || !IsInEdition(report)) continue;
    Attach(root_, report.name, report.trigger, [main_window, &report](const ui::EventArgs& event) {
      ui::SendMessage(main_window, {.id = UWM_TOPBAR_EVENT,
                                    .wparam = static_cast<WPARAM>(report.control),
                                    .lparam = static_cast<LPARAM>(report.event),
                                    .payload = event.sender->GetScreenRect()});
    });
  }
}

// Where the skin has a sign-in button, that button and the avatar take turns: signed out shows the
// first, signed in the second. Without the button the avatar stays visible in both states.
void CTopBar::UpdateLoginState() {
  const CAccountModel& account = CAccountModel::GetInstance();
  const bool signed_in = account.IsSignedIn();
  SetControlVisible(kSignIn, !signed_in);
  SetControlVisible(kAvatar, signed_in || !root_.Find(kSignIn));
  UpdateVipIcon(signed_in ? account.GetUser().vipInfo : login::VipInfo());

  const WString head_image = signed_in ? account.GetHeadImagePath() : WString();
  const bool has_picture = utility::fs::FileSystem::path_file_exists(head_image);
  if (auto* avatar = root_.Find(kAvatar)) {
    // Without the user's picture, the skin's; hovering a picture is left to the border.
    avatar->SetAttribute("class", has_picture ? "top_avatar_picture"
                                  : signed_in ? "top_avatar_signed_in"
                                              : "top_avatar_signed_out");
    // Comes after the class, since a class applied later could put the skin's own picture over the
    // user's.
    if (has_picture) avatar->SetBkImage(utility::string::ws2s(head_image));
  }
}

// Three cases: a valid membership shows the valid badge, one that has only an expiry time shows
// the invalid badge, and one with neither hides it.
void CTopBar::UpdateVipIcon(const login::VipInfo& vip) {
  auto* badge = root_.Find("main_vip_badge");
  if (!badge) return;
  badge->SetVisible(vip.valid || vip.expiredTime > 0);
  badge->SetAttribute("class", vip.valid ? "top_vip_valid" : "top_vip_invalid");
}

// Serves both Return and the search button. The keyword is trimmed first, so "  cat " searches for
// "cat", and a box of nothing but blanks does nothing and leaves the drop-downs as they are.
void CTopBar::OnSearchSubmit() {
  const WString keyword = utility::string::trim(GetSearchText());
  if (keyword.empty()) return;
  // The search keeps the keyword; without one it is kept all the same, for the box to offer.
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    main->StartSearch(keyword, GetSource(), true);
  } else {
    local_data::AddSearchHistory(keyword);
  }
  HideSearchDropDowns();
}

// A name that the skin lacks is passed over, so callers need not check which controls it has.
void CTopBar::SetControlVisible(std::string_view name, bool visible) {
  if (auto* control = root_.Find(name)) control->SetVisible(visible);
}
