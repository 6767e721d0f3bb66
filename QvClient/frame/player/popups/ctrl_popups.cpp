/*
 * Opens the control bar's pop-ups when a button is hovered or clicked, fills them from the play
 * model and hides them once the pointer has left. Attach wires a button to Open, which hides the
 * pop-up shown before, has Prepare create or reuse the right one, and places it above the bar.
 * Leaving a button posts a delayed check that hides the open pop-up unless the pointer is over it.
 * Opening a pop-up or moving onto one cancels the checks still pending, so an old check can't
 * close a new pop-up.
 */
#include "QvClient/frame/player/popups/ctrl_popups.h"

#include <type_traits>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/player/popups/resolution_tip_window.h"
#include "QvClient/frame/player/popups/speed_tip_window.h"
#include "QvClient/frame/player/popups/subtitle_setting_window.h"
#include "QvClient/frame/player/popups/volume_tip_window.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/playback/play_model.h"
#include "platform/base/thread.h"
#include "platform/kit/theme.h"

namespace {

using namespace std::chrono_literals;

// Shared by the speed and the quality pop-up; the volume and subtitle pop-ups share the other
// title.
constexpr WStringView kListTitle = u"PlayerResolutionTipWindow";
constexpr WStringView kPanelTitle = u"PlayerVolumeTipWindow";

// How long the pointer may take from the button to the pop-up.
std::chrono::milliseconds GetLingerTime(CCtrlPopups::Kind kind) {
  return kind == CCtrlPopups::Kind::kQuality ? 2s : 1s;
}

// Puts the middle of the pop-up's bottom edge at `anchor`.
void ShowAtPoint(ui::Window& popup, ui::Point anchor) {
  const ui::Size size = popup.GetSize();
  // For example, a pop-up of 120 by 200 anchored at (500, 700) moves to (440, 500), so its bottom
  // edge runs from 440 to 620 at height 700.
  popup.Move({anchor.x - size.width / 2, anchor.y - size.height});
  popup.Show();
}

}  // namespace

std::unique_ptr<CCtrlPopups> CCtrlPopupWindows::Make(const ui::Control& bar,
                                                     CPlayerControls& player,
                                                     const CPlayModel& model,
                                                     std::function<void()> on_subtitle_choice) {
  return std::make_unique<CCtrlPopupWindows>(bar, player, model, std::move(on_subtitle_choice));
}

void CCtrlPopupWindows::Attach(ui::Control& button, Kind kind) {
  // Hovering and clicking share one callback. It keeps a reference to the button, whose position
  // is read anew at each opening.
  const auto open = ToWeakCallback([this, &button, kind] { Open(button, kind); });
  button.AttachClick(open);
  button.Attach(ui::EventType::kMouseEnter, open);
  button.Attach(ui::EventType::kMouseLeave, ToWeakCallback([this, kind] {
                  // The wait gives the pointer time to cross the gap between button and pop-up.
                  // Wrapping the check in hide_check_ is what lets Cancel drop it while it waits.
                  nbase::ThreadManager::PostDelayedTask(
                      kThreadUi, hide_check_.ToWeakCallback([this] { HideIfAbandoned(); }),
                      GetLingerTime(kind));
                }));
}

void CCtrlPopupWindows::Hide() {
  if (open_) open_->Hide();
}

bool CCtrlPopupWindows::IsUnderPointer() const {
  return IsOpen() && utility::window::IsPtInRect(ui::GetCursorPos(), open_->GetRect());
}

void CCtrlPopupWindows::RefreshQualities(const PlayEpisodeSnapshot& play) {
  // A pop-up that is hidden or not yet made needs no refresh, since PrepareQuality fills it again
  // when it is next opened.
  if (!quality_ || !quality_->IsVisible()) return;
  // Refilling may change the size, so the old bottom centre is kept as the anchor. A pop-up from x
  // 100 to 220 that grows to a width of 160 then spans 80 to 240, with its bottom edge where it
  // was.
  const ui::Rect before = quality_->GetRect();
  FillQualities(play);
  ShowAtPoint(*quality_.get(), {before.Center().x, before.bottom});
}

void CCtrlPopupWindows::Open(const ui::Control& button, Kind kind) {
  // Comes before Hide, so hovering a disabled button leaves an open pop-up and its pending check
  // alone.
  if (!button.IsEnabled()) return;
  hide_check_.Cancel();  // Those were meant for an earlier stay.
  Hide();
  // When there is nothing to show, open_ becomes null, and Hide and IsUnderPointer then have no
  // pop-up to act on.
  open_ = Prepare(kind);
  if (!open_) return;
  // Centred on the button, but measured from the top of the bar, so the pop-ups line up whatever
  // the button's height. With the bar's top at 900 and a gap of 8, the bottom edge lies at 892.
  ShowAtPoint(*open_.get(),
              {button.GetScreenRect().Center().x,
               bar_.GetScreenRect().top - ui::GetClassFigure("player_list_popups", "gapabovebar")});
}

void CCtrlPopupWindows::HideIfAbandoned() {
  if (!IsUnderPointer()) Hide();
}

ui::Window* CCtrlPopupWindows::Prepare(Kind kind) {
  switch (kind) {
    case Kind::kSpeed:
      return PrepareSpeed();
    case Kind::kQuality:
      return PrepareQuality();
    case Kind::kVolume:
      return PrepareVolume();
    case Kind::kSubtitle:
      return PrepareSubtitle();
  }
  return nullptr;
}

ui::Window* CCtrlPopupWindows::PrepareSpeed() {
  if (!Ensure(speed_, kListTitle)) return nullptr;
  const float rate = model_.rate();
  // A rate of 1.0 gives kNormalSpeed itself, and fractions are cut off. A rate of 0 or less is
  // shown as normal speed.
  speed_->SetCurrentSpeed(rate > 0 ? static_cast<int>(rate * kNormalSpeed) : kNormalSpeed);
  speed_->RefreshSpeedList();
  return speed_.get();
}

ui::Window* CCtrlPopupWindows::PrepareQuality() {
  const PlayEpisodeSnapshot play = model_.GetSnapshot();
  // The list is checked first, so no window is made for a play without qualities.
  if (play.qualities.empty() || !Ensure(quality_, kListTitle)) return nullptr;
  FillQualities(play);
  return quality_.get();
}

ui::Window* CCtrlPopupWindows::PrepareVolume() {
  if (!Ensure(volume_, kPanelTitle)) return nullptr;
  volume_->UpdateVolume();
  return volume_.get();
}

ui::Window* CCtrlPopupWindows::PrepareSubtitle() {
  // This pop-up is made anew at each opening, while the others are reused. Ensure creates one only
  // if Destroy has emptied subtitle_. Reusing the old window would attach the click handler below
  // once more each time, and one click would then run the callback repeatedly.
  if (subtitle_) subtitle_->Destroy();
  if (!Ensure(subtitle_, kPanelTitle)) return nullptr;
  subtitle_->LoadSubtitles();
  subtitle_->GetRoot()->Attach(ui::EventType::kBubbledClick, ToWeakCallback(on_subtitle_choice_));
  return subtitle_.get();
}

void CCtrlPopupWindows::FillQualities(const PlayEpisodeSnapshot& play) {
  // The current quality and the list go in before the rows are built, as each row is coloured by
  // comparing its code with the current one.
  quality_->SetCurrentResolution(GetShownQuality(play));
  quality_->SetResolutionList(play.qualities);
  quality_->LoadResolutionList();
}

template <typename Popup>
bool CCtrlPopupWindows::Ensure(nbase::WeakPtr<Popup>& popup, WStringView title) {
  // A pop-up that still exists is reused as it is, so its mouse handler is attached just once.
  if (popup) return true;
  // The keys are to go on reaching the cover.
  auto made = [this] {
    // Pop-ups whose constructor takes the model get it; the others are made with the player alone.
    if constexpr (std::is_constructible_v<Popup, CPlayerControls&, const CPlayModel&>) {
      return std::make_unique<Popup>(player_, model_);
    } else {
      return std::make_unique<Popup>(player_);
    }
  };
  popup = ui::Window::Create(made(), {.kind = ui::WindowKind::kPopup,
                                      .parent = bar_.GetWindow()->GetHWND(),
                                      .title = EditionName(title),
                                      .focus_on_click = false});
  if (!popup) return false;
  // Once reached, it hides by itself, and a drag may stray outside it.
  popup->GetRoot()->Attach(ui::EventType::kMouseEnter,
                           ToWeakCallback([this] { hide_check_.Cancel(); }));
  return true;
}
