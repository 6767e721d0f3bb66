/*
 * Keeps a slider, its percent text and the player's volume in step: a drag goes to the player, and
 * a change in the model comes back to the slider while the pop-up is visible.
 */
#include "QvClient/frame/player/popups/volume_tip_window.h"

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/playback/play_model.h"

std::string CVSliderTipWindow::GetWindowClassName() const {
  return EditionName("VSliderTipUI");
}

void CVSliderTipWindow::InitWindow() {
  // The slider is looked for last, so a slider_ that is not null means that the label was found
  // too.
  if (Require("vlist_value_text", value_text_)) Require("vlist_slider", slider_);
}

void CVolumeTipWindow::UpdateVolume() {
  // A change that comes during a drag is passed over, so the slider does not jump under the
  // pointer.
  if (!slider_ || slider_->IsDragging()) return;
  const int volume = std::clamp(model_.volume(), 0, 100);
  // The slider's own change comes back here through the model.
  if (static_cast<int>(slider_->GetValue()) != volume) slider_->SetValue(volume);
  ShowPercent(volume);
}

void CVolumeTipWindow::InitWindow() {
  CVSliderTipWindow::InitWindow();
  if (slider_) slider_->Attach(ui::EventType::kValueChange, [this] { OnSliderMoved(); });
  model_.Subscribe(ToWeakCallback([this](PlayChange change) {
    if (change.Has(PlayChange::kVolume) && IsVisible()) UpdateVolume();
  }));
}

void CVolumeTipWindow::OnSliderMoved() {
  const int volume = static_cast<int>(slider_->GetValue());
  player_.play().SetVolume(volume);
  ShowPercent(volume);
}

void CVolumeTipWindow::ShowPercent(int volume) {
  value_text_->SetText(nbase::Utf8ToWide(std::to_string(volume) + '%'));
}
