#pragma once

#include <memory>

#include "platform/kit/message.h"

class CMainInterface;
namespace ui {
class TrayIcon;
}

// The client's icon in the desktop's tray, for as long as this lives. A click restores the main
// window, a right click shows the menu. UI thread only.
class CTray {
 public:
  explicit CTray(CMainInterface& main);
  ~CTray();

  // False on a desktop without a tray.
  bool IsShown() const { return icon_ != nullptr; }

 private:
  void ShowMenu();

  CMainInterface& main_;
  HWND menu_ = nullptr;
  std::unique_ptr<ui::TrayIcon> icon_;
};
