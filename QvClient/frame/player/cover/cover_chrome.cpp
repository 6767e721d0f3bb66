/*
 * Shows and hides the title band, control bar, fold box and cursor over the video. Pointer moves
 * bring the controls up and arm kTimerAutoHide; OnPointerRest takes them away if the pointer has
 * hardly moved, and arms it again. Both measure from last_pointer_, kept in screen coordinates.
 * Bind must have succeeded before ShowBar runs, because that dereferences bar_stand_in_.
 */
#include "QvClient/frame/player/cover/cover_chrome.h"

#include <cstdlib>

#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/frame/player/cover/side_area.h"
#include "QvClient/frame/player/cover/small_window_face.h"
#include "QvClient/frame/player/cover/title_band.h"
#include "QvClient/ui/player/player_ctrl_box.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kRestTime = 3s;
constexpr auto kFoldBoxLingerTime = 1s;
constexpr int kMoveDistance = 5;
constexpr int kRestDistance = 20;

}  // namespace

void CCoverChrome::ShowControls(bool show) {
  // A refused hide is dropped, not queued, so the controls stay until a later call asks again.
  if (!show && AreControlsNeeded()) return;
  if (state_.IsSmall()) {
    parts_.small_face.ShowControls(show);
    return;
  }
  // The normal layout has room for both bands beside the video.
  const bool bands = show || state_.mode == DisplayMode::kNormal;
  parts_.title.SetVisible(bands);
  ShowBar(bands);
  ShowSelectorFoldBox(show);
}

void CCoverChrome::ShowBar(bool show) {
  if (!show) parts_.bar.HidePopups();
  parts_.bar.SetVisible(show);
  bar_stand_in_->SetVisible(!show);
  parts_.tips.RelayoutTips();
}

void CCoverChrome::ShowSelectorFoldBox(bool show) {
  if (!show && parts_.side.FoldBoxContains(GetPointer())) return;
  // Offline, even a request to show hides the box, and the pointer test above does not hold that
  // back.
  parts_.side.ShowFoldBox(show && state_.online());
}

void CCoverChrome::StartHideTimer() {
  cover_.SetTimer(state_.IsSmall() ? kTimerSmallWindowLeave : kTimerAutoHide, kRestTime);
}

void CCoverChrome::OnMouseMove() {
  cover_.SetCursorHidden(false);
  const ui::Point pointer = ui::GetCursorPos();
  const ui::Point moved = pointer - last_pointer_;
  if (std::abs(moved.x) < kMoveDistance || std::abs(moved.y) < kMoveDistance) return;

  if (!parts_.side.IsOpen() && !state_.IsPausedForRights()) {
    ShowControls(true);
    last_pointer_ = pointer;
  }
  ShowSelectorFoldBox(true);
  // Cancels the one-second timer that OnMouseLeave sets in the normal layout, so a pointer that
  // returns in time keeps the fold box.
  cover_.KillTimer(kTimerHideFoldBox);
  cover_.SetTimer(kTimerAutoHide, kRestTime);
}

void CCoverChrome::OnMouseLeave() {
  if (state_.mode == DisplayMode::kNormal) {
    cover_.SetTimer(kTimerHideFoldBox, kFoldBoxLingerTime);
  } else if (!state_.IsPausedForRights()) {
    ShowControls(false);
  }
}

void CCoverChrome::OnPointerRest() {
  if (!cover_.IsOnScreen()) return;
  const ui::Point pointer = ui::GetCursorPos();
  const ui::Point moved = pointer - last_pointer_;
  // Both axes must stay under 20: a shift of (12, 8) counts as rest, while (25, 0) only moves the
  // reference point.
  if (std::abs(moved.x) < kRestDistance && std::abs(moved.y) < kRestDistance) {
    // The cursor goes only if the cover itself is the window under it, with nothing interactive
    // there.
    cover_.SetCursorHidden(ui::WindowFromPoint(pointer) == cover_.GetHWND() &&
                           !cover_.IsInteractiveAt(GetPointer()));
    if (state_.mode == DisplayMode::kNormal) {
      ShowSelectorFoldBox(false);
    } else if (!state_.IsPausedForRights()) {
      ShowControls(false);
    }
  }
  last_pointer_ = pointer;
  cover_.SetTimer(kTimerAutoHide, kRestTime);
}

void CCoverChrome::OnSmallWindowLeaveCheck() {
  if (state_.IsSmall() && !ui::IsCursorInWindow(cover_.GetHWND())) ShowControls(false);
}

bool CCoverChrome::AreControlsNeeded() const {
  const ui::Point pointer = GetPointer();
  if (state_.IsSmall()) {
    return state_.error || state_.IsPausedForRights() || parts_.small_face.HasFailed() ||
           cover_.IsInteractiveAt(pointer);
  }
  // A failed play leaves the window's buttons in reach, above the failure overlay.
  return state_.error || state_.hotkeys_blocked || state_.fast_forwarding ||
         parts_.title.Contains(pointer) || parts_.side.FoldBoxContains(pointer) ||
         parts_.bar.IsInUse() || parts_.danmu.IsPointerOnSettings();
}
