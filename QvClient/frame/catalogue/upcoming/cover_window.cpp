/*
 * Passes clicks and wheel turns on the cover to the preview's player, and shows the sound button
 * and the length. The player is looked up at each use instead of being stored. The length's text
 * and its visibility arrive separately, by SetDurationText and by a window message.
 */
#include "QvClient/frame/catalogue/upcoming/cover_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/upcoming_player_interface.h"
#include "QvClient/ui/window_messages.h"

namespace {

constexpr int kVolumeStep = 5;

// Can be null, so each caller tests the result before using it.
CUpcomingPlayerInterface* FindPlayer() {
  return CInterfaceComponent::GetUpcomingPlayerInterface();
}

}  // namespace

std::string CUpcomingPlayerCoverWindow::GetWindowClassName() const {
  return EditionName("UpcomingPlayerCoverUI");
}

void CUpcomingPlayerCoverWindow::InitWindow() {
  ui::Control* surface = nullptr;
  if (!Require("root_btn", surface) || !Require("mute_btn", mute_button_) ||
      !Require("volume_btn", unmute_button_) || !Require("duration", duration_)) {
    return;
  }
  mute_button_->AttachClick([this] { SetMute(true); });
  unmute_button_->AttachClick([this] { SetMute(false); });
  surface->AttachClick([] {
    if (auto* player = FindPlayer()) player->OpenCurrentDrama();
  });
}

LRESULT CUpcomingPlayerCoverWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_MOUSEWHEEL) {
    // Only the direction counts: a delta of 240 changes the volume by 5, just as 120 does.
    const int step = message.GetWheelDelta() > 0 ? kVolumeStep : -kVolumeStep;
    if (auto* player = FindPlayer()) player->ChangeVolumeBy(step);
    return 0;
  }
  if (message.id == UWM_UPCOMING_COVER_DURATION && duration_) {
    // Any wparam but 1 hides the label, and an empty text keeps it hidden. Setting a text later
    // does not show it until the next such message.
    duration_->SetVisible(message.wparam == 1 && !duration_->GetText().empty());
  }
  return WindowImplBase::HandleMessage(message);
}

void CUpcomingPlayerCoverWindow::SetDurationText(const WString& text) {
  if (duration_) duration_->SetText(text);
}

void CUpcomingPlayerCoverWindow::SetMute(bool mute) {
  CUpcomingPlayerInterface* player = FindPlayer();
  // Without a player the buttons stay as they are, so they do not show a change that nothing
  // carried out.
  if (!player) return;
  mute_button_->SetVisible(!mute);
  unmute_button_->SetVisible(mute);
  player->SetMute(mute);
}
