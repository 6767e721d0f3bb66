#pragma once

#include "platform/kit/message.h"

// Mix-in of a window that a dialog may disable while it is open. UI thread only.
class CModalParentWindow {
 public:
  virtual HWND GetHwnd() const = 0;
  // These come in pairs; the window stays disabled until the last of its dialogs has ended.
  virtual void DisableForModal();
  virtual void EnableAfterModal();

 protected:
  ~CModalParentWindow() = default;
};

// Mix-in of a dialog, beside ui::WindowImplBase. UI thread only.
//
// The opener creates the dialog, centres it, runs it and destroys it. The dialog ends the run with
// Close(result).
class CModalWindow {
 public:
  // The result when the dialog vanished, the desktop closed it or the client is exiting. It is what
  // a cancel button gives, so that none of these passes for consent.
  static constexpr int kDismissed = 1;

  virtual HWND GetHwnd() const = 0;

  // Disables `modal_parent`, or else the dialog's owner, shows the dialog and returns at once.
  virtual void ShowModal(CModalParentWindow* modal_parent);
  // Hides the dialog and undoes ShowModal.
  virtual void EndModal();

  // These return the dialog's result once it has ended. Anything may have happened by then, so the
  // opener must not assume that the dialog, or the opener itself, still exists.

  // `modal_parent` may be null.
  int RunModal(CModalParentWindow* modal_parent);
  // The parent is enabled again when it gets the UWM_MODAL_END that this posts.
  int RunModal(HWND parent);

 protected:
  ~CModalWindow() = default;

 private:
  CModalParentWindow* modal_parent_ = nullptr;
  HWND disabled_window_ = nullptr;  // Tells whether modal_parent_ is still there.
};
