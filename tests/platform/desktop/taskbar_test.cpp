/*
 * Checks that a window's taskbar button can be dropped and restored under a window manager, and
 * that the call refuses on the offscreen platform. The first test looks at the window from outside
 * the kit: it finds the id by title and reads the state with xprop.
 */
#include "platform/kit/desktop/taskbar.h"

#include <gtest/gtest.h>

#include "platform/base/message_loop.h"
#include "tests/support/program/program.h"
#include "tests/support/ui/ui_test.h"

namespace {

using utility::window::ShowTaskbarIcon;

class TitledWindow : public ui::Window {
  std::string GetWindowClassName() const override { return "TitledWindow"; }
};

HWND ShowTitledWindow() {
  ui::Window* window = ui::Window::Create(std::make_unique<TitledWindow>(), {.title = u"Titled"});
  window->SetRect(ui::Rect::At({10, 10}, {200, 100}));
  window->Show();
  return window->GetHWND();
}

TEST(Taskbar, TheWindowManagerDropsAndRestoresTheButton) {
  // Declared first, so that it is there before the kit starts and goes only after it.
  const test::Display display;
  nbase::MessageLoop loop;
  const ui::Kit kit(test::DefaultKitOptions());
  const HWND window = ShowTitledWindow();
  const std::string id = test::Display::WaitForWindow("Titled");
  const auto has_button = [&] {
    const std::string state = test::OutputOf({"xprop", {"-id", id, "_NET_WM_STATE"}});
    // The button counts as present as long as the state does not name SKIP_TASKBAR.
    return state.find("SKIP_TASKBAR") == std::string::npos;
  };

  ASSERT_TRUE(has_button());
  for (const bool show : {false, true}) {
    EXPECT_TRUE(ShowTaskbarIcon(window, show));
    // The window manager changes the state in its own time, so the answer is polled.
    EXPECT_TRUE(test::WaitFor([&] { return has_button() == show; }));
  }
}

TEST(Taskbar, OtherDesktopsRefuse) {
  test::UseOffscreenPlatform();
  nbase::MessageLoop loop;
  const ui::Kit kit(test::DefaultKitOptions());
  EXPECT_FALSE(ShowTaskbarIcon(ShowTitledWindow(), false));
}

}  // namespace
