// The control bar's danmaku switch, input and settings button.

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

constexpr std::chrono::milliseconds kSettingsLingerTime{1500};
// A figure of the theme's class for the danmaku box.
int DanmuBoxFigure(std::string_view attribute) {
  return ui::GetClassFigure("danmu_box_fit", attribute);
}

// By mode, which is also the order that the switch goes through.
constexpr std::string_view kSwitchIcons[] = {"danmaku", "danmaku_simple", "danmaku_off"};
constexpr int kSwitchPositions = std::size(kSwitchIcons);

bool IsSwitchPosition(DanmuMode mode) {
  return static_cast<int>(mode) >= 0 && static_cast<int>(mode) < kSwitchPositions;
}

bool IsLoggedIn() {
  const CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  return login && login->IsLogin();
}

}  // namespace

// Trailers and local files have no danmaku, nor have dramas whose comments are closed.
bool CPlayerCtrlBox::EpisodeHasDanmu() const {
  return !model_.detail().authorityInfo.commentRestricted && model_.episode().is_full_episode &&
         model_.episode().is_online;
}

void CPlayerCtrlBox::AskForLogin() {
  if (model_.state() == PlayState::kPlaying) {
    player_.play().Pause(PlayState::kPausedForLoginWhilePlaying);
  }
  player_.ShowLogin(nullptr);
}

// A value that no switch position has is passed on as it is: every reader leaves it alone.
DanmuMode CPlayerCtrlBox::GetDanmuMode() {
  if (!GetEdition().has_danmu) return DanmuMode::kHidden;
  return static_cast<DanmuMode>(CSettingsModel::GetInstance().Get().danmu.danmu_switch);
}

bool CPlayerCtrlBox::SetDanmuMode(DanmuMode mode) {
  if (static_cast<int>(mode) < 0) return false;
  // Whether the file could be written does not matter: the mode holds for this run in any case.
  CSettingsModel::GetInstance().Change([mode](env::ClientSettingsStruct& settings) {
    settings.danmu.danmu_switch = static_cast<int>(mode);
  });
  return true;
}

bool CPlayerCtrlBox::FindDanmuControls() {
  return Require("danmu_switch", danmu_switch_) && Require("danmu_parent_box", danmu_box_) &&
         Require("danmu_login_btn_parent", danmu_login_prompt_) &&
         danmu_login_prompt_->Require("danmu_login_btn", danmu_login_) &&
         Require("player_danmu_edit", danmu_edit_) && Require("danmu_send_btn", danmu_send_) &&
         Require("danmu_setting", danmu_setting_);
}

void CPlayerCtrlBox::BindDanmuEvents() {
  using enum ui::EventType;
  danmu_edit_->Attach(kSetFocus, [this] { player_.SetHotkeysBlocked(true); });
  danmu_edit_->Attach(kKillFocus, [this] { player_.SetHotkeysBlocked(false); });
  danmu_edit_->Attach(kReturn, [this] { SendDanmu(); });
  danmu_edit_->Attach(kTextChange, [this] { OnDanmuTextChanged(); });
  danmu_send_->AttachClick([this] { SendDanmu(); });
  danmu_switch_->AttachClick([this] { OnDanmuSwitchClick(); });
  danmu_login_->AttachClick([this] { AskForLogin(); });
  for (ui::EventType type : {kClick, kMouseEnter}) {
    danmu_setting_->Attach(type, [this] { RequestDanmuSettings(true); });
  }
  danmu_setting_->Attach(kMouseLeave, [this] {
    nbase::ThreadManager::PostDelayedTask(
        kThreadUi, nbase::Bind(&CPlayerCtrlBox::RequestDanmuSettings, this, false),
        kSettingsLingerTime);
  });

  CEventHub& hub = CEventHub::GetInstance();
  hub.Subscribe(AppEvent::kLoginSucceed,
                ToWeakCallback([this] { ApplyDanmuMode(true, GetDanmuMode()); }));
  hub.Subscribe(AppEvent::kLogout,
                ToWeakCallback([this] { ApplyDanmuMode(false, GetDanmuMode()); }));
  OnDanmuTextChanged();
  RefreshDanmuControls();
}

void CPlayerCtrlBox::SetDanmuAvailable(bool online) {
  online_ = online;
  RefreshDanmuControls();
  if (online && GetDanmuMode() == DanmuMode::kHidden) return;  // EnableControls sees to these.
  selector_->SetEnabled(online);
  quality_->SetEnabled(online);
}

void CPlayerCtrlBox::ApplyDanmuMode(bool logged_in, DanmuMode mode) {
  if (!online_) return;
  danmu_login_prompt_->SetVisible(!logged_in);
  danmu_edit_->SetVisible(logged_in);
  danmu_edit_->SetPromptText(logged_in ? u"来一条超赞的弹幕" : u"");
  danmu_send_->SetVisible(logged_in);

  if (!IsSwitchPosition(mode) && mode != DanmuMode::kHidden) return;
  const bool offered = mode != DanmuMode::kHidden && EpisodeHasDanmu();
  if (offered) danmu_switch_->SetIcon(kSwitchIcons[static_cast<int>(mode)]);
  ShowDanmuSwitch(offered);
  if (mode == DanmuMode::kOff) ShowDanmuInput(false);
}

void CPlayerCtrlBox::ShowDanmuSwitch(bool on) {
  danmu_switch_->SetVisible(on);
  danmu_switch_->SetEnabled(on);
  ShowDanmuInput(on);
}

void CPlayerCtrlBox::ShowDanmuInput(bool show) {
  danmu_box_->SetVisible(show);
  danmu_setting_->SetVisible(show);
}

// With no wide width in the theme the box keeps the skin's, which gives way by itself when the bar
// is short of room.
void CPlayerCtrlBox::FitDanmuBox(int cover_width) {
  const int wide = DanmuBoxFigure("widewidth");
  if (wide <= 0) return;
  const bool narrow = cover_width <= DanmuBoxFigure("narrowupto");
  danmu_box_->SetFixedWidth(narrow ? DanmuBoxFigure("narrowwidth") : wide);
}

ui::Control* CPlayerCtrlBox::HitTestDanmuInput(ui::Point point) const {
  for (ui::Control* input : {danmu_login_, static_cast<ui::Control*>(danmu_edit_)}) {
    if (input->IsEnabled() && input->GetVisibleRect().Contains(point)) return input;
  }
  return nullptr;
}

void CPlayerCtrlBox::RefreshDanmuControls() {
  online_ ? ApplyDanmuMode(IsLoggedIn(), GetDanmuMode()) : ShowDanmuSwitch(false);
}

void CPlayerCtrlBox::OnDanmuSwitchClick() {
  const DanmuMode mode = GetDanmuMode();
  const int next =
      IsSwitchPosition(mode) ? (static_cast<int>(mode) + 1) % kSwitchPositions : int(mode);
  SetDanmuMode(static_cast<DanmuMode>(next));
  RefreshDanmuControls();
  CEventHub::GetInstance().Notify(AppEvent::kDanmuMode, next);
}

// The send button counts what has to go from a text that is too long.
void CPlayerCtrlBox::OnDanmuTextChanged() {
  const std::size_t length = danmu_edit_->GetText().size();
  const bool too_long = length > kMaxDanmuLength;
  danmu_send_->SetEnabled(length > 0 && !too_long);
  danmu_send_->SetText(too_long ? nbase::Utf8ToWide('-' + std::to_string(length - kMaxDanmuLength))
                                : u"发送");
  danmu_send_->SetAttribute("class", too_long ? "danmu_send_too_long" : "danmu_send_idle");
}

void CPlayerCtrlBox::SendDanmu() {
  const WString text = danmu_edit_->GetText();
  if (text.empty()) return;
  // One that the service did not take comes back to be sent again, unless another is being typed.
  const auto sent = ToWeakCallback([this, text](bool done) {
    if (!done && danmu_edit_->GetText().empty()) danmu_edit_->SetText(text);
  });
  if (player_.SendDanmu(text, sent)) danmu_edit_->SetText({});
}

void CPlayerCtrlBox::RequestDanmuSettings(bool open) const {
  ui::PostMessage(GetWindow()->GetHWND(), WM_DANMU_SETTINGS_POPUP, open, 1);
}
