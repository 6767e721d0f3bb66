/*
 * Plays the user's mouse and keyboard by sending Qt events straight to the windows. A mouse action
 * resolves its Target to a screen point, moves the pointer there, sends the buttons and lets the
 * interface settle. The pointer's surface, position, button and clock live in one shared `mouse`,
 * so each action goes on from where the last one ended. Keys go to whichever window has the focus.
 */
#include <QtTest/qtestmouse.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include "platform/kit/internal/keys.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/window_widget.h"
#include "tests/support/ui/ui_test.h"

namespace test {
namespace {

// Longer than any double click.
constexpr int kPauseMs = 2000;
// Drag hovers at steps 1 to 3; the release makes the fourth.
constexpr int kDragSteps = 4;

// The mouse, as the desktop would keep it.
struct Mouse {
  // A handle rather than a pointer: the window may close between two actions, and NativeOf then
  // finds nothing and the event is dropped.
  HWND surface = nullptr;
  ui::Point position;
  bool pressed = false;
  // Simulated time for the event stamps. Adding to it separates clicks without any real waiting.
  int clock_ms = 0;
} mouse;

QWindow* NativeOf(HWND handle) {
  const ui::Window* window = ui::Window::FromHandle(handle);
  return window ? window->GetSurface().widget().windowHandle() : nullptr;
}

void SendToSurface(HWND surface, QEvent&& event) {
  if (QWindow* native = NativeOf(surface)) QCoreApplication::sendEvent(native, &event);
}

QPointF LocalPosition() {
  return ui::ToQt(ui::ScreenToClient(mouse.surface, mouse.position));
}

void SendMouse(QEvent::Type type) {
  // Noted before the window is looked up, so a release counts even if its window has closed. A
  // move leaves the button as it is.
  if (type != QEvent::MouseMove) mouse.pressed = type == QEvent::MouseButtonPress;
  QWindow* native = NativeOf(mouse.surface);
  if (!native) return;
  qt_handleMouseEvent(native, LocalPosition(), ui::ToQt(mouse.position),
                      mouse.pressed ? Qt::LeftButton : Qt::NoButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, {},
                      ++mouse.clock_ms);
}

// `window` is the one aimed at, if known: its surface is taken to be the uppermost.
void MoveTo(ui::Point point, HWND window = nullptr) {
  const ui::Window* target = ui::Window::FromHandle(window ? window : ui::WindowFromPoint(point));
  const HWND surface = target ? target->GetSurface().GetHWND() : nullptr;
  // Set before any event is built, because LocalPosition and SendMouse read it.
  mouse.position = point;
  // While the button is down, the surface where it was pressed keeps receiving the events,
  // wherever the pointer goes. Otherwise the old surface gets its leave before the new one gets
  // its enter.
  if (!mouse.pressed && surface != mouse.surface) {
    SendToSurface(std::exchange(mouse.surface, surface), QEvent(QEvent::Leave));
  }
  // Qt drops a move that goes nowhere, though the pointer may have been away meanwhile.
  if (!mouse.pressed)
    SendToSurface(surface, QEnterEvent(LocalPosition(), LocalPosition(), ui::ToQt(point)));
  SendMouse(QEvent::MouseMove);
}

bool MoveTo(const Target& target) {
  HWND window = nullptr;
  const std::optional<ui::Point> point = target.Locate(&window);
  if (point) MoveTo(*point, window);
  return point.has_value();
}

void ClickHere() {
  SendMouse(QEvent::MouseButtonPress);
  SendMouse(QEvent::MouseButtonRelease);
}

bool IsAnyListGliding() {
  bool gliding = false;
  for (const ui::Window* window : ui::Window::GetAll()) {
    ui::ForEachControl(*window->GetRoot(), [&](const ui::Control& control) {
      const auto* list = dynamic_cast<const ui::ListBox*>(&control);
      gliding |= list && list->IsGliding();
    });
  }
  return gliding;
}

void SendKey(QEvent::Type type, int qt_key, const QString& text, bool repeat = false) {
  // A failure here returns from this function only: the test is marked as failed and no key is
  // sent.
  ASSERT_TRUE(ui::GetFocus()) << "no window has the keyboard";
  SendToSurface(ui::GetFocus(), QKeyEvent(type, qt_key, {}, text, repeat));
}

void SendVirtualKey(QEvent::Type type, int key, bool repeat) {
  const auto* named =
      std::ranges::find(ui::kNamedKeys, key, [](const auto& pair) -> int { return pair.first; });
  const bool is_named = named != std::end(ui::kNamedKeys);
  // Named keys carry no text, except the space. 'A' is sent as key 65 with the text "a", as if
  // typed without Shift.
  const QString text = !is_named || key == VK_SPACE ? QString(QChar(key)).toLower() : QString();
  SendKey(type, is_named ? named->second : key, text, repeat);
}

}  // namespace

ui::Control* Target::FindControl() const {
  // A name takes precedence over a text, and a text over a given control. The first two wait for
  // the control to appear.
  if (!name_.empty()) return WaitForControl(name_) ? Find(name_) : nullptr;
  if (!text_.empty()) return WaitForText(text_) ? FindText(text_) : nullptr;
  return control_;
}

std::optional<ui::Point> Target::Locate(HWND* window) const {
  if (point_) return point_;
  // Held weakly, since settling or scrolling may destroy the control; hence the repeated checks
  // below.
  nbase::WeakPtr control(FindControl());
  Settle();
  // Another may have taken its place meanwhile, as a banner's bar does with the main window's.
  if (!name_.empty()) control = Find(name_);
  // Climbs through all parents, so that nested lists each scroll the control into view if part of
  // it is hidden.
  for (ui::Box* box = control ? control->GetParent() : nullptr; box && control;
       box = box->GetParent()) {
    if (auto* list = dynamic_cast<ui::ListBox*>(box);
        list && control->GetVisibleRect().GetSize() != control->GetPos().GetSize()) {
      list->EnsureVisible(*control.get());
    }
  }
  if (!control || !control->GetWindow() || control->GetVisibleRect().IsEmpty()) {
    ADD_FAILURE() << "no control '" << name_ << nbase::WideToUtf8(text_) << "' is in view; shown:\n"
                  << VisibleText();
    return std::nullopt;
  }
  if (window) *window = control->GetWindow()->GetHWND();
  // The centre of the visible part: if the right 40 of 100 pixels are hidden, the point lies 30
  // from the left edge.
  return control->GetWindow()->ClientToScreen(control->GetVisibleRect().Center());
}

ui::Point PointIn(const ui::Control* control, double x, double y) {
  // `x` and `y` are fractions of the size. With left 10 and width 200, 0.5 gives 110, while 1
  // gives 210 and is held to 209, the last pixel inside.
  const ui::Rect rect = control->GetScreenRect();
  return {std::min<int>(rect.left + x * rect.Width(), rect.right - 1),
          std::min<int>(rect.top + y * rect.Height(), rect.bottom - 1)};
}

void Hover(const Target& target) {
  MoveTo(target);
  Settle();
}

void MoveMouseAway() {
  SendToSurface(std::exchange(mouse.surface, nullptr), QEvent(QEvent::Leave));
  Settle();
}

void Click(const Target& target) {
  if (!MoveTo(target)) return;
  // Keeps this click from forming a double click with an earlier one.
  mouse.clock_ms += kPauseMs;
  ClickHere();
  Settle();
}

void DoubleClick(const Target& target) {
  if (!MoveTo(target)) return;
  mouse.clock_ms += kPauseMs;
  // The stamps of the two clicks are only milliseconds apart, and nothing settles in between.
  ClickHere();
  ClickHere();
  Settle();
}

void Press(const Target& target) {
  if (!MoveTo(target)) return;
  mouse.clock_ms += kPauseMs;
  SendMouse(QEvent::MouseButtonPress);
  Settle();
}

void Release(const Target& target) {
  // The result is ignored on purpose of the button: it is released even if the target is not
  // found, or later moves would still count as dragging.
  MoveTo(target);
  SendMouse(QEvent::MouseButtonRelease);
  Settle();
}

void Drag(const Target& from, const Target& to) {
  // Located before the press, which may already change what is on show.
  const std::optional<ui::Point> end = to.Locate();
  if (!end) return;
  Press(from);
  const ui::Point start = mouse.position;
  // Multiplying before dividing keeps short ways from rounding to nothing: a way of 10 gives stops
  // at 2, 5 and 7.
  const ui::Point way = *end - start;
  for (int step = 1; step < kDragSteps; ++step)
    Hover(start + ui::Point{way.x * step / kDragSteps, way.y * step / kDragSteps});
  Release(*end);
}

void Wheel(const Target& target, int notches) {
  if (!MoveTo(target)) return;
  // The sign gives the direction and the size the number of events: -3 sends three single notches
  // of negative turn.
  const QPoint turn(0, notches < 0 ? -ui::kWheelNotch : ui::kWheelNotch);
  for (int i = 0; i < std::abs(notches); ++i) {
    SendToSurface(mouse.surface, QWheelEvent(LocalPosition(), ui::ToQt(mouse.position), {}, turn,
                                             Qt::NoButton, {}, Qt::NoScrollPhase, false));
    Settle();
  }
  // A list may go on gliding after the last notch, and a point located meanwhile would be out of
  // date.
  EXPECT_TRUE(WaitFor([] { return !IsAnyListGliding(); }));
  Settle();
}

void Type(WStringView text) {
  // Goes by whole code points, so a character outside the basic plane is one key press. 'a' has
  // the key code of 'A' but keeps its own text; beyond ASCII only the text tells the letter.
  for (const char32_t letter : ui::ToQt(text).toUcs4()) {
    const int key = letter < 0x80 ? static_cast<int>(QChar::toUpper(letter)) : Qt::Key_unknown;
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
      SendKey(type, key, QString::fromUcs4(&letter, 1));
  }
  Settle();
}

void KeyDown(int key, bool repeat) {
  // The desktop repeats a key by releasing and pressing it.
  if (repeat) SendVirtualKey(QEvent::KeyRelease, key, true);
  SendVirtualKey(QEvent::KeyPress, key, repeat);
  Settle();
}

void KeyUp(int key) {
  // The press may have closed the window that had the focus, and SendKey would then fail the test.
  if (ui::GetFocus()) SendVirtualKey(QEvent::KeyRelease, key, false);
  Settle();
}

void PressKey(int key) {
  KeyDown(key);
  KeyUp(key);
}

}  // namespace test
