/*
 * Takes window messages in HandleMessage, whose result says whether the message stops here, and
 * turns them into calls of the player. Key and wheel steps go straight to the player, while a
 * click needs a press and a release that both land on the bare video. Fast forward spans several
 * messages: a repeating right key starts it, and the key's release or a loss of focus ends it. Its
 * flag lies in the shared CoverState, and the earlier rate is held here in between.
 */
#include "QvClient/frame/player/cover/cover_input.h"

#include <algorithm>
#include <utility>

#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/playback/play_model.h"

namespace {

constexpr int kSeekSeconds = 5;
constexpr int kKeyVolumeStep = 10;
constexpr int kWheelVolumeStep = 5;
constexpr float kFastForwardRate = 3;

// A local file counts as media even without a play_url; an online episode counts once its play_url
// is filled in.
bool HasMedia(const CPlayModel& model) {
  return !model.episode().is_online || !model.episode().play_url.empty();
}

}  // namespace

bool CCoverInput::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case WM_KEYDOWN:
      if (message.wparam == VK_RIGHT && message.IsRepeat()) StartFastForward();
      return false;
    case WM_KEYUP:
      return OnKeyUp(message.wparam);
    case WM_KILLFOCUS:  // The key's release would go elsewhere.
      StopFastForward();
      return false;
    case WM_MOUSEWHEEL:
      // One message makes one step of 5, however large its delta; a delta of zero changes nothing
      // but is still consumed.
      if (const int delta = message.GetWheelDelta()) {
        ChangeVolume(delta > 0 ? kWheelVolumeStep : -kWheelVolumeStep);
      }
      return true;
    case WM_LBUTTONDOWN:
      pressed_on_video_ = IsBareVideo(message.GetPoint());
      return false;
    case WM_LBUTTONUP:
      OnButtonUp(message.GetPoint());
      return false;
    // Windows sends this in place of the second WM_LBUTTONDOWN, so pressed_on_video_ stays false
    // and the release that follows is not taken for another click.
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(message.GetPoint());
      return true;
    default:
      return false;
  }
}

bool CCoverInput::OnKeyUp(WPARAM key) {
  const bool blocked = state_.hotkeys_blocked;
  switch (key) {
    case VK_ESCAPE:
      player_.ExitFullScreen();
      return true;
    case VK_SPACE:
      if (blocked || ui::GetFocus() != cover_.GetHWND()) return false;
      player_.play().TogglePause();
      return true;
    case VK_LEFT:
      if (!blocked) player_.play().SeekBySeconds(-kSeekSeconds);
      return true;
    // Asked before the block, so that a release ends fast forward even if hotkeys were blocked
    // while the key was held. A tap that never repeated seeks by 5 seconds instead.
    case VK_RIGHT:
      if (state_.fast_forwarding) {
        StopFastForward();
      } else if (!blocked) {
        player_.play().SeekBySeconds(kSeekSeconds);
      }
      return true;
    case VK_UP:
    case VK_DOWN:
      ChangeVolume(key == VK_UP ? kKeyVolumeStep : -kKeyVolumeStep);
      return true;
    default:
      return false;
  }
}

void CCoverInput::OnButtonUp(ui::Point point) {
  // The flag is cleared by each release, wherever it lands, so a press counts for one click at
  // most.
  if (!std::exchange(pressed_on_video_, false) || !IsBareVideo(point)) return;
  if (player_.IsFullScreen() && !player_.IsSidePanelFolded()) {
    player_.ShowSidePanel(false);
  } else {
    player_.play().TogglePause();
  }
}

void CCoverInput::OnDoubleClick(ui::Point point) const {
  if (state_.IsSmall() || cover_.IsInteractiveAt(point) || !HasMedia(model_)) return;
  player_.IsFullScreen() ? player_.ExitFullScreen() : player_.EnterFullScreen();
}

bool CCoverInput::IsBareVideo(ui::Point point) const {
  return !cover_.IsInteractiveAt(point) && !bar_.GetVisibleRect().Contains(point);
}

void CCoverInput::ChangeVolume(int step) {
  player_.play().ChangeVolumeBy(step);
  tips_.ShowVolumeTip(model_.volume());
}

void CCoverInput::StartFastForward() {
  // The held key keeps repeating. Without this check the second repeat would save the fast rate of
  // 3 as the one to go back to.
  if (state_.fast_forwarding) return;
  saved_rate_ = model_.rate();
  player_.play().SetRate(kFastForwardRate);
  tips_.ShowFastForwardTip(true);
  state_.fast_forwarding = true;
}

void CCoverInput::StopFastForward() {
  if (!std::exchange(state_.fast_forwarding, false)) return;
  tips_.ShowFastForwardTip(false);
  player_.play().SetRate(saved_rate_);
}
