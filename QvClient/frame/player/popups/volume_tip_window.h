#pragma once

#include "QvClient/frame/shell/tip_windows.h"
#include "platform/kit/label.h"
#include "platform/kit/slider.h"

class CPlayerControls;
class CPlayModel;

// Base of the small pop-ups with an upright slider under its value. UI thread only.
class CVSliderTipWindow : public CMouseSenseBaseWindow {
 public:
  std::string GetWindowClassName() const override;

 protected:
  std::string GetSkinFolder() const override { return "frame"; }
  std::string GetSkinFile() const override { return "VSliderTipUI.xml"; }
  void InitWindow() override;
  void OnKillFocus(HWND) override { Hide(); }

  ui::Label* value_text_ = nullptr;
  ui::Slider* slider_ = nullptr;  // Null unless both were found.
};

// Sets the volume, and follows the play's model for the changes that keys make meanwhile. UI thread
// only.
class CVolumeTipWindow : public CVSliderTipWindow {
 public:
  CVolumeTipWindow(CPlayerControls& player, const CPlayModel& model)
      : player_(player), model_(model) {}

  void UpdateVolume();

 private:
  void InitWindow() override;

  void OnSliderMoved();
  void ShowPercent(int volume);

  CPlayerControls& player_;
  const CPlayModel& model_;
};
