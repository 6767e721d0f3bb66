#pragma once

#include "platform/kit/window.h"

// Stands in for the main window while the media engine starts. Closing it does not stop the start.
// UI thread only.
class CAppLoadingWindow : public ui::WindowImplBase {
 public:
  // In the middle of the screen, five sixths of its monitor. Null when it cannot be made.
  static HWND Open();

  std::string GetWindowClassName() const override;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "AppLoadingUI.xml"; }
  void InitWindow() override;
};
