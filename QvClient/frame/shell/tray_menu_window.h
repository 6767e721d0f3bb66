#pragma once

#include "platform/kit/window.h"

// The menu of the tray icon, with its one command. It hides when the pointer or the focus leaves.
class CTrayMenuWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  // Shows the menu at the pointer.
  void PopUp();

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "TrayMenuUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM id) override;
  void OnKillFocus(HWND) override { Hide(); }
  void OnMouseLeave() override { Hide(); }

  void OnExitClick();
};
