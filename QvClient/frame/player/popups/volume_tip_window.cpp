#include "QvClient/frame/player/popups/volume_tip_window.h"

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interfaces/player_controls.h"

namespace {

constexpr WPARAM kRefreshTimer = 1;
constexpr std::chrono::milliseconds kRefreshPeriod{200};

}  // namespace

std::string CVSliderTipWindow::GetWindowClassName() const {
  return EditionName("VSliderTipUI");
}

void CVSliderTipWindow::InitWindow() {
  if (Require("vlist_value_text", value_text_)) Require("vlist_slider", slider_);
}

void CVolumeTipWindow::UpdateVolume() {
  if (!slider_ || slider_->IsDragging()) return;
  const int volume = std::clamp(player_.play().GetVolume(), 0, 100);
  slider_->SetValue(volume);
  ShowPercent(volume);
}

void CVolumeTipWindow::StartRefreshTimer() {
  SetTimer(kRefreshTimer, kRefreshPeriod);
}

void CVolumeTipWindow::StopRefreshTimer() {
  KillTimer(kRefreshTimer);
}

void CVolumeTipWindow::InitWindow() {
  CVSliderTipWindow::InitWindow();
  if (slider_) slider_->Attach(ui::EventType::kValueChange, [this] { OnSliderMoved(); });
}

LRESULT CVolumeTipWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_SHOWWINDOW && !message.wparam) StopRefreshTimer();
  return CVSliderTipWindow::HandleMessage(message);
}

void CVolumeTipWindow::OnSliderMoved() {
  const int volume = static_cast<int>(slider_->GetValue());
  player_.play().SetVolume(volume);
  ShowPercent(volume);
}

void CVolumeTipWindow::ShowPercent(int volume) {
  value_text_->SetText(nbase::Utf8ToWide(std::to_string(volume) + '%'));
}
