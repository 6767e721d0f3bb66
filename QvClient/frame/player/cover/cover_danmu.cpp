/*
 * Links the player's cover to the danmaku window hosted in lanes_. Bind finds the controls and
 * subscribes to rate, seek and mode events; it must succeed before CreateDanmuWindow, which uses
 * lanes_. window_ is a weak pointer and may be empty, so it is tested before use. Mode and layout
 * changes end in ShowDanmu, which shows or hides the host box, and in SetLaneHeight, which sizes
 * it.
 */
#include "QvClient/frame/player/cover/cover_danmu.h"

#include <cmath>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/danmaku/danmu_settings_window.h"
#include "QvClient/frame/danmaku/danmu_window.h"
#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/frame/player/cover/side_area.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "platform/kit/theme.h"
#include "utility/string.h"

namespace {

// The first message in FindDanmuFault spells this number out, so the two have to change together.
constexpr std::size_t kMinDanmuLength = 3;
constexpr int kAreaLevels = 4;

// The danmaku's area and the settings' place, the theme's.
int AreaFigure(std::string_view name) {
  return ui::GetClassFigure("danmu_area", name);
}

WString WithoutWhiteSpace(WString text) {
  std::erase_if(text, [](char16_t unit) { return utility::string::IsWhiteSpace({&unit, 1}); });
  return text;
}

// Empty for a text that may be sent.
WString FindDanmuFault(const WString& text) {
  if (text.size() < kMinDanmuLength) return u"请至少输入3个字";
  if (text.size() > CPlayerCtrlBox::kMaxDanmuLength) return u"输入字符过长";
  // Reached only when the length is allowed: three spaces get this message, two get the one about
  // length.
  if (utility::string::IsWhiteSpace(text)) return u"不允许输入空弹幕";
  return {};
}

WString DescribeMode(DanmuMode mode) {
  if (mode == DanmuMode::kAll) return u"已开启弹幕";
  return mode == DanmuMode::kSelected ? u"已精选弹幕" : u"已关闭弹幕";
}

}  // namespace

bool CCoverDanmu::Bind() {
  if (!cover_.Require("danmu_tracks_parent_box", lanes_parent_) ||
      !cover_.Require("danmu_tracks_window_box", lanes_)) {
    return false;
  }
  model_.Subscribe(ToWeakCallback([this](PlayChange change) {
    if (window_ && change.Has(PlayChange::kRate)) {
      // The window takes a whole percentage, so a rate of 1.25 becomes 125. Rounding keeps a
      // product that lands just under a whole number from losing one.
      window_->SetPlayRate(static_cast<int>(std::lround(model_.rate() * 100)));
    }
  }));
  CEventHub& hub = CEventHub::GetInstance();
  hub.Subscribe(AppEvent::kPlaySeek, ToWeakCallback([this](int seconds) {
                  if (window_) window_->OnSeek(seconds);
                }));
  hub.Subscribe(AppEvent::kDanmuMode, nbase::Bind(&CCoverDanmu::OnDanmuModeChanged, this));
  return true;
}

void CCoverDanmu::CreateDanmuWindow() {
  if (!GetEdition().has_danmu) return;
  window_ = ui::Window::Create(std::make_unique<CPlayerDanmuWindow>(controls_, model_),
                               {.kind = ui::WindowKind::kCover,
                                .parent = cover_.GetHWND(),
                                .title = EditionName(u"PlayerDanmuWindow"),
                                .focus_on_click = false});
  if (!window_) return;
  window_->PlaceBelow(cover_.GetHWND());
  lanes_->SetHostedWindow(window_->GetHWND());
  // Comes last because it may show lanes_, which by now has its hosted window. It also applies the
  // mode the user already chose, without waiting for a mode event.
  ApplyDanmuMode(CPlayerCtrlBox::GetDanmuMode());
}

void CCoverDanmu::ShowDanmu(bool show) {
  if (!window_) return;
  if (!show) {
    // Hiding also drops the items on screen, so showing again starts with empty lanes.
    window_->ClearDanmu();
    lanes_->HideWindowBox(false);
  } else if (cover_.IsVisible()) {
    lanes_->ShowWindowBox(false);
  }
}

void CCoverDanmu::ApplyDanmuMode(DanmuMode mode) {
  // Both modes show the lanes alike; the difference between them reaches the window through
  // SetDanmuMode.
  ShowDanmu(mode == DanmuMode::kAll || mode == DanmuMode::kSelected);
}

void CCoverDanmu::ResizeLanes() {
  if (!window_) return;
  SetLaneHeight(CQvClientEnvManager::GetInstance().GetSettings().danmu.display_area, 0);
  // The lanes end where the side area begins. The lower bound of 0 covers a side area wider than
  // the cover.
  lanes_->SetFixedWidth(std::max(0, cover_.GetSize().width - side_.GetWidth()));
}

void CCoverDanmu::ReserveTopLanes(bool reserved) {
  if (window_) reserved ? window_->ReserveTopLanes() : window_->ClearReservedLanes();
}

void CCoverDanmu::SetDisplayMode(DisplayMode mode) {
  if (!window_) return;
  // The items go on from where they stand, at the speed that suits the new size.
  const bool was_running = window_->IsRunning();
  if (was_running) window_->SetRunning(false);
  // The small layout shows no danmaku whatever the user chose. The choice itself is left alone, so
  // the next larger layout reads it back.
  ApplyDanmuMode(mode == DisplayMode::kSmall ? DanmuMode::kOff : CPlayerCtrlBox::GetDanmuMode());
  ResizeLanes();
  window_->SetDisplayMode(mode);
  if (was_running) window_->SetRunning(true);
}

void CCoverDanmu::OnPlayStateChanged(PlayState state) {
  if (window_) window_->OnPlayStateChanged(state);
}

void CCoverDanmu::SetEnabled(bool enabled) {
  if (window_) window_->SetEnabled(enabled);
}

bool CCoverDanmu::SendDanmu(const WString& text, std::function<void(bool sent)> sent) {
  // A refused text returns false at once and the sent callback is never called, so callers must
  // handle the return value as well.
  if (const WString fault = FindDanmuFault(text); !fault.empty()) {
    tips_.ShowTextTip(fault);
    return false;
  }
  // False here, without a tip, also when there is no danmaku window. Otherwise the outcome arrives
  // later through the callback, which is weak: once this object is gone, neither the tip nor sent
  // runs.
  return window_ && window_->SendDanmu(WithoutWhiteSpace(text),
                                       ToWeakCallback([this, sent = std::move(sent)](bool done) {
                                         if (!done) tips_.ShowTextTip(u"弹幕发送失败");
                                         if (sent) sent(done);
                                       }));
}

void CCoverDanmu::SetDisplayArea(int level) {
  // Unlike ResizeLanes, this keeps back the theme's choicereserve from the height before the
  // level's share is taken.
  SetLaneHeight(level, AreaFigure("choicereserve"));
}

bool CCoverDanmu::SetSpeedLevel(int level) {
  if (window_) window_->SetSpeedLevel(level);
  // Tells whether a window was there to receive the level, not whether the level was accepted. The
  // setters below answer in the same way.
  return static_cast<bool>(window_);
}

bool CCoverDanmu::SetFontSize(int level) {
  if (window_) window_->SetFontSizeLevel(level);
  return static_cast<bool>(window_);
}

bool CCoverDanmu::SetTransparency(int percent) {
  if (window_) window_->SetTransparency(percent);
  return static_cast<bool>(window_);
}

bool CCoverDanmu::ReloadFilterWords() {
  if (window_) window_->ReloadFilterWords();
  return static_cast<bool>(window_);
}

void CCoverDanmu::OpenSettings() {
  // CloseSettings only hides the pop-up, so an earlier one may still exist. It is destroyed here,
  // which leaves one at most.
  if (settings_) settings_->Destroy();
  settings_ = ui::Window::Create(std::make_unique<CDanmuSettingsWindow>(controls_),
                                 {.kind = ui::WindowKind::kPopup,
                                  .parent = cover_.GetHWND(),
                                  .title = EditionName(u"DanmuSettingsWindow")});
  if (!settings_) return;
  settings_->OnBeforeShow();
  const ui::Rect cover = cover_.GetRect();
  // Places the pop-up's lower edge above the bar. With a cover bottom of 900, a bar of 80 and a
  // gap of 10, the edge is at 810, and a pop-up 300 high starts at 510.
  const int bottom = cover.bottom - bar_.GetFixedHeight() - AreaFigure("settingsgap");
  settings_->Move({cover.left + AreaFigure("settingsleft"), bottom - settings_->GetSize().height});
  settings_->Show(ui::Activation::kTakeFocus);
}

void CCoverDanmu::CloseSettings() {
  if (!settings_ || IsPointerOnSettings()) return;
  const ui::Control* pointed = cover_.GetControlAt(cover_.ScreenToClient(ui::GetCursorPos()));
  // A pointer over no control at all also hides the pop-up.
  if (!pointed || pointed->GetName() != "danmu_setting") settings_->Hide();
}

bool CCoverDanmu::IsPointerOnSettings() const {
  return settings_ && settings_->IsVisible() && ui::IsCursorInWindow(settings_->GetHWND());
}

bool CCoverDanmu::OnDanmuModeChanged(int number) {
  // Without a window the event is answered with false and the user sees no tip.
  if (!window_) return false;
  const auto mode = static_cast<DanmuMode>(number);
  ApplyDanmuMode(mode);
  window_->SetDanmuMode(mode);
  tips_.ShowTextTip(DescribeMode(mode));
  return true;
}

void CCoverDanmu::SetLaneHeight(int level, int reserve) {
  const int usable = cover_.GetSize().height - cover_.GetCaptionRect().bottom - reserve;
  // A cover too low for any lanes, such as one not yet laid out, keeps the previous lane height.
  if (usable <= 0) return;
  // A level outside 1 to 4 counts as 1, the smallest area.
  const int quarters = level >= 1 && level <= kAreaLevels ? level : 1;
  // Multiplying before each division limits what integer rounding loses. If usable is 800 and the
  // theme's share 90, level 3 gives 720 * 3 / 4 = 540.
  lanes_->SetFixedHeight(usable * AreaFigure("sharepercent") / 100 * quarters / kAreaLevels);
}
