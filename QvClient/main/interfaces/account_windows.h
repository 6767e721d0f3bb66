#pragma once

#include <memory>

#include "QvClient/main/interfaces/login_interface.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/geometry.h"

// What the main window makes of the account's windows. Each is defined with them, in
// frame/account. UI thread only, but for the reads of the login interface.

// Signs users in and out, and keeps CAccountModel up to date. It is the login interface while it
// lives.
class CSignIn : public CLoginInterface {
 public:
  ~CSignIn() override = default;

  // Tries the login of the last run, if there is one. Call it once the service is reachable.
  virtual void RestoreLogin() = 0;
};

// `main_window` outlives it.
std::unique_ptr<CSignIn> MakeSignIn(CModalParentWindow& main_window);

// The account pop-up under the avatar: it offers the login, or shows the user, the membership and
// the way out. It is a window, which the kit owns.
class CAccountTip : public virtual nbase::SupportWeakCallback {
 public:
  // `avatar` is in screen coordinates.
  virtual void ShowUnder(const ui::Rect& avatar) = 0;
  // Hides the pop-up shortly, unless the pointer has come onto it or back onto the avatar.
  virtual void OnAvatarLeft() = 0;
  virtual void HideTip() = 0;

 protected:
  ~CAccountTip() override = default;
};

// A pop-up of `parent`. Null when it could not be made.
CAccountTip* CreateAccountTip(HWND parent);
