#pragma once

#include "platform/kit/window.h"

// Base of pop-ups that hide when the pointer leaves them. UI thread only.
class CMouseSenseBaseWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

 protected:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "NothingUI.xml"; }
  void OnMouseLeave() override { Hide(); }
};

// Base of tips that hide when the pointer leaves their rectangle, and post UWM_TIP_LOST_FOCUS to
// their parent when a click elsewhere takes the focus. UI thread only.
class CTipBaseWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  // Openers call it right before they show the tip.
  virtual void OnBeforeShow() {}
  // This one only hides.
  virtual void SetShown(bool shown);

 protected:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "NothingUI.xml"; }
  void OnMouseLeave() override;
  void OnKillFocus(HWND gainer) override;
};
