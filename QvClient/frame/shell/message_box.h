#pragma once

#include <functional>

#include "QvClient/frame/shell/dialog.h"

// The client's one dialog for a question or a notice. Return answers OK, Escape cancels.
//
//   if (!CMessageBoxWindow::Confirm(GetHWND(), u"确定全部删除吗")) return;
//
// The message loop runs meanwhile, so the caller's window may be destroyed by the time it returns.
class CMessageBoxWindow : public CModalWindowImplBase {
 public:
  enum class Kind {
    kNotice = 0,  // Has no cancel button.
    kQuestion = 2,
    kGraveQuestion = 3,  // Has the second background.
  };

  static constexpr int kOk = 0;

  struct Content {
    Kind kind = Kind::kQuestion;
    WString text;
    // Empty keeps the skin's text.
    WString ok_text;
    WString cancel_text;
    // Called once the box has asked to close.
    std::function<void()> on_ok;
    std::function<void()> on_cancel;
  };

  // Each blocks `parent` until the box has ended. True only for OK.
  static bool Ask(HWND parent, Content content);
  static bool Confirm(HWND parent, const WString& question, Kind kind = Kind::kQuestion);
  static void Notice(HWND parent, const WString& text, const WString& ok_text = u"我知道了");

  explicit CMessageBoxWindow(Content content) : content_(std::move(content)) {}

  std::string GetWindowClassName() const override;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "MessageBoxUI.xml"; }
  void InitWindow() override;
  void OnReturnKey() override { OnOk(); }
  void OnEscapeKey() override { OnCancel(); }

  void OnOk();
  void OnCancel();

  const Content content_;
};
