#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/message_loop.h"
#include "platform/kit/controls.h"
#include "platform/kit/kit.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "tests/support/main/environment.h"

// Drives real windows on the offscreen platform. Input enters where the window system's does, so it
// is subject to stacking, hit testing, focus and disabling. GUI thread.
namespace test {

// The shipped theme, without an edition.
ui::KitOptions DefaultKitOptions();

// Makes the next ui::Kit run without a display. For tests that start the kit themselves.
void UseOffscreenPlatform();

// Gives each test a message loop, registered as thread 0, and a running kit.
class UiTest : public testing::Test {
 protected:
  explicit UiTest(const ui::KitOptions& options = DefaultKitOptions());
  ~UiTest() override;

 private:
  nbase::MessageLoop loop_;
  std::unique_ptr<ui::Kit> kit_;
};

// A running kit with the shipped theme as an edition ("a" or "b") reads it, for code that takes its
// figures from the theme's classes.
class EditionTheme {
 public:
  explicit EditionTheme(const std::string& edition);

 private:
  nbase::MessageLoop loop_;
  std::unique_ptr<ui::Kit> kit_;
};

// Runs the tasks and messages that are due, and lays out.
void Settle();
// Runs the loop for a while of real time. What waits for a time is shown with AdvanceClock, what
// waits for another thread with WaitFor on what that thread leaves behind, and what should not
// follow an answer with WaitForThreads (client_test.h). Only for another process that gives no
// sign, with a comment that says so.
void RunFor(std::chrono::milliseconds time);

// Finding. Only what is shown, in windows on screen, counts; newer windows are searched first.

ui::Window* FindWindow(std::string_view class_name);
std::vector<ui::Control*> FindAll(std::string_view name);
template <typename T = ui::Control>
T* Find(std::string_view name) {
  for (ui::Control* control : FindAll(name)) {
    if (auto* found = dynamic_cast<T*>(control)) return found;
  }
  return nullptr;
}
// The control with exactly this text.
ui::Control* FindText(WStringView text);
// Every text, joined by line breaks.
std::string VisibleText();
// UTF-8, so that a failure is readable; "<no NAME>" when no such control is shown.
std::string TextOf(std::string_view name);
[[nodiscard]] bool WaitForControl(std::string_view name);
[[nodiscard]] bool WaitForText(WStringView text);

// What input is aimed at: a control, its name, its text (wide) or a point on the screen. A name or
// a text is waited for, and a control out of view is scrolled into it. The test fails when there is
// no such control.
class Target {
 public:
  Target(ui::Control* control) : control_(control) {}
  Target(const char* name) : name_(name) {}
  Target(std::string name) : name_(std::move(name)) {}
  Target(const char16_t* text) : text_(text) {}
  Target(WString text) : text_(std::move(text)) {}
  Target(ui::Point screen_point) : point_(screen_point) {}

  // On the screen. `window` is set to the control's.
  std::optional<ui::Point> Locate(HWND* window = nullptr) const;

 private:
  ui::Control* FindControl() const;

  ui::Control* control_ = nullptr;
  std::string name_;
  WString text_;
  std::optional<ui::Point> point_;
};

// A point of a control, as fractions of its width and height.
ui::Point PointIn(const ui::Control* control, double x, double y);

// Mouse. Each call settles before it returns. A click that opens a modal dialog returns when the
// dialog has closed: arrange the answer beforehand with When.

void Hover(const Target& target);
// Takes the pointer out of every window.
void MoveMouseAway();
void Click(const Target& target);
void DoubleClick(const Target& target);
void Press(const Target& target);
void Release(const Target& target);
void Drag(const Target& from, const Target& to);
// Negative notches scroll down. Returns when the lists have come to rest.
void Wheel(const Target& target, int notches);

// Keyboard, to the focused window. `key` is a VK_* code or an upper-case letter.

void Type(WStringView text);
void PressKey(int key);
void KeyDown(int key, bool repeat = false);
void KeyUp(int key);

// Runs `action` once, from whichever loop is running, as soon as `condition` holds.
void When(std::function<bool()> condition, std::function<void()> action);
// Clicks a control, given by name or text, once it is shown.
void ClickWhenShown(const std::string& name);
void ClickWhenShown(const WString& text);

// What the desktop does when the user closes the window.
void CloseFromDesktop(HWND window);

// Pictures of the surface that the window is drawn on, taken once pending pictures are decoded.

bool SaveScreenshot(HWND window, const std::filesystem::path& png);
// At a point of the window.
ui::Color PixelAt(HWND window, ui::Point point);

}  // namespace test
