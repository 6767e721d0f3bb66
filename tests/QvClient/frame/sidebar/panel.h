#pragma once

// The side panel of the player that a test has opened, and its controls.

#include <string_view>

#include "QvClient/frame/sidebar/sidebar_window.h"
#include "platform/kit/window.h"
#include "tests/support/player/player_test.h"

namespace test {

inline CPlayerSidebarWindow& Panel() {
  return *dynamic_cast<CPlayerSidebarWindow*>(
      ui::Window::FromHandle(Controls().GetSidebarWindowHandle()));
}

template <typename T = ui::Control>
T* InPanel(std::string_view name) {
  return Panel().Find<T>(name);
}

// On screen, its parents included.
inline bool Shows(std::string_view name) {
  const ui::Control* control = InPanel(name);
  return control && control->IsShown();
}

// Not hidden itself, whatever its parents are.
inline bool Visible(std::string_view name) {
  const ui::Control* control = InPanel(name);
  return control && control->IsVisible();
}

}  // namespace test
