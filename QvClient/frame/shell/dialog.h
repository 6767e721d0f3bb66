#pragma once

#include <memory>

#include "QvClient/frame/shell/modal_window.h"
#include "platform/kit/window.h"

// A skinned window that is run as a dialog. Escape dismisses it. UI thread only.
class CModalWindowImplBase : public CModalWindow, public ui::WindowImplBase {
 public:
  // Creates `dialog` over the middle of `parent`, runs it, destroys it and answers its result.
  static int Run(std::unique_ptr<CModalWindowImplBase> dialog, HWND parent, const WString& title);

  HWND GetHwnd() const override { return GetHWND(); }

 protected:
  // Hides the dialog and ends its run.
  void Finish(int result);

  virtual void OnReturnKey() {}
  virtual void OnEscapeKey() { Finish(kDismissed); }

  LRESULT HandleMessage(const ui::Message& message) override;
};
