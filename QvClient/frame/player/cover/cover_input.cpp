#include "QvClient/frame/player/cover/cover_input.h"

#include <algorithm>
#include <utility>

#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/play_episode_info.h"
#include "QvClient/main/interfaces/player_interface.h"

namespace {

constexpr int kSeekSeconds = 5;
constexpr int kKeyVolumeStep = 10;
constexpr int kWheelVolumeStep = 5;
constexpr float kFastForwardRate = 3;

bool HasMedia(const CPlayerInterface& player) {
  const PlayEpisodeInfo episode = player.GetPlayEpisodeSnapshot().episode;
  return !episode.is_online || !episode.play_url.empty();
}

void TogglePlayPause(CPlayerInterface& player) {
  if (!HasMedia(player)) return;
  const PlayState state = player.GetPlayState();
  if (state == PlayState::kPlaying) {
    player.Pause(PlayState::kPaused);
  } else if (!IsPausedForRights(state)) {
    player.Start();
  }
}

}  // namespace

bool CCoverInput::HandleMessage(const ui::Message& message) {
  CPlayerInterface* player = CInterfaceComponent::GetPlayerInterface();
  if (!player) return false;
  switch (message.id) {
    case WM_KEYDOWN:
      if (message.wparam == VK_RIGHT && message.IsRepeat()) StartFastForward(*player);
      return false;
    case WM_KEYUP:
      return OnKeyUp(*player, message.wparam);
    case WM_KILLFOCUS:  // The key's release would go elsewhere.
      StopFastForward(*player);
      return false;
    case WM_MOUSEWHEEL:
      if (const int delta = message.GetWheelDelta()) {
        ChangeVolume(*player, delta > 0 ? kWheelVolumeStep : -kWheelVolumeStep);
      }
      return true;
    case WM_LBUTTONDOWN:
      pressed_on_video_ = IsBareVideo(message.GetPoint());
      return false;
    case WM_LBUTTONUP:
      OnButtonUp(*player, message.GetPoint());
      return false;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(*player, message.GetPoint());
      return true;
    default:
      return false;
  }
}

bool CCoverInput::OnKeyUp(CPlayerInterface& player, WPARAM key) {
  const bool blocked = state_.hotkeys_blocked;
  switch (key) {
    case VK_ESCAPE:
      player.ExitFullScreen();
      return true;
    case VK_SPACE:
      if (blocked || ui::GetFocus() != cover_.GetHWND()) return false;
      TogglePlayPause(player);
      return true;
    case VK_LEFT:
      if (!blocked) player.SeekBySeconds(-kSeekSeconds);
      return true;
    case VK_RIGHT:
      if (state_.fast_forwarding) {
        StopFastForward(player);
      } else if (!blocked) {
        player.SeekBySeconds(kSeekSeconds);
      }
      return true;
    case VK_UP:
    case VK_DOWN:
      ChangeVolume(player, key == VK_UP ? kKeyVolumeStep : -kKeyVolumeStep);
      return true;
    default:
      return false;
  }
}

void CCoverInput::OnButtonUp(CPlayerInterface& player, ui::Point point) {
  if (!std::exchange(pressed_on_video_, false) || !IsBareVideo(point)) return;
  if (player.IsFullScreen() && !player.IsSidePanelFolded()) {
    player.ShowSidePanel(false);
  } else {
    TogglePlayPause(player);
  }
}

void CCoverInput::OnDoubleClick(CPlayerInterface& player, ui::Point point) const {
  if (state_.IsSmall() || cover_.IsInteractiveAt(point) || !HasMedia(player)) return;
  player.IsFullScreen() ? player.ExitFullScreen() : player.EnterFullScreen();
}

bool CCoverInput::IsBareVideo(ui::Point point) const {
  return !cover_.IsInteractiveAt(point) && !bar_.GetVisibleRect().Contains(point);
}

void CCoverInput::ChangeVolume(CPlayerInterface& player, int step) {
  const int volume = std::clamp(player.GetVolume() + step, 0, 100);
  player.SetVolume(volume);
  tips_.ShowVolumeTip(volume);
}

void CCoverInput::StartFastForward(CPlayerInterface& player) {
  if (state_.fast_forwarding) return;
  saved_rate_ = player.GetRate();
  player.SetRate(kFastForwardRate);
  tips_.ShowFastForwardTip(true);
  state_.fast_forwarding = true;
}

void CCoverInput::StopFastForward(CPlayerInterface& player) {
  if (!std::exchange(state_.fast_forwarding, false)) return;
  tips_.ShowFastForwardTip(false);
  player.SetRate(saved_rate_);
}
