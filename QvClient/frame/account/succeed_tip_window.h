#pragma once

#include "platform/kit/window.h"

// A notice of one line that destroys itself two seconds after it is shown. UI thread only.
class CSucceedTipWindow : public ui::WindowImplBase {
 public:
  static void ShowOver(HWND owner, WString text);

  explicit CSucceedTipWindow(WString text) : text_(std::move(text)) {}

  std::string GetWindowClassName() const override;

 private:
  std::string GetSkinFolder() const override { return "login"; }
  std::string GetSkinFile() const override { return "LoginSucceedUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM) override { Destroy(); }

  const WString text_;
};
