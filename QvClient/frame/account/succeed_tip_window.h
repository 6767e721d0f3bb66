#pragma once

#include "QvClient/frame/shell/notice.h"
#include "platform/kit/window.h"

// A notice of one line that destroys itself two seconds after it is shown, with the look of its
// kind. UI thread only.
class CSucceedTipWindow : public ui::WindowImplBase {
 public:
  static void ShowOver(HWND owner, WString text, NoticeKind kind = NoticeKind::kSuccess);

  CSucceedTipWindow(WString text, NoticeKind kind) : text_(std::move(text)), kind_(kind) {}

  std::string GetWindowClassName() const override;

 private:
  std::string GetSkinFolder() const override { return "login"; }
  std::string GetSkinFile() const override { return "LoginSucceedUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnTimer(WPARAM) override { Destroy(); }

  const WString text_;
  const NoticeKind kind_;
};
