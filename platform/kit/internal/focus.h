#pragma once

#include <map>

#include "platform/kit/internal/single.h"
#include "platform/kit/window.h"

namespace ui {

// Which surface is active and which window has the keyboard. Each surface remembers its focused
// window for when it becomes active again. GUI thread.
class Focus : public Single<Focus> {
 public:
  HWND GetFocused() const { return focused_; }
  HWND GetActiveSurface() const { return active_; }

  // Takes effect when the window's surface is active.
  void Set(Window& window);
  // Also makes the window's surface the active one.
  void Take(Window& window);
  // The desktop has activated a surface, or null for another program's.
  void OnSurfaceActivated(HWND surface);
  // Passes the focus on, if it is in a window that has just been hidden.
  void Withdraw(Window& hidden);
  void Forget(HWND window) { remembered_.erase(window); }

 private:
  void Update();

  HWND active_ = nullptr;
  HWND focused_ = nullptr;
  std::map<HWND, HWND> remembered_;
};

}  // namespace ui
