/*
 * Lets callers work on windows by handle: most functions look the handle up and forward to the
 * Window method through CallIfAlive, which turns a dead handle into a no-op or an empty answer.
 * Nothing is cached, so a handle may die between two calls. Focus, pointer and screen questions go
 * to Focus, Input and Qt instead. The helpers in utility::window are built on these functions and
 * hold no state of their own.
 */
#include "platform/kit/window_functions.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/kit/internal/focus.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

// Calls the method if the window lives, and otherwise answers an empty value.
template <typename Method, typename... Args>
auto CallIfAlive(HWND handle, Method method, const Args&... args) {
  Window* window = Window::FromHandle(handle);
  using Result = decltype((window->*method)(args...));
  // Result() also compiles for void methods. A dead handle thus gives false, a null handle or an
  // empty Rect, and for GetKind the first enumerator, kTopLevel.
  return window ? (window->*method)(args...) : Result();
}

}  // namespace

void DestroyWindow(HWND window) {
  CallIfAlive(window, &Window::Destroy);
}

HWND GetParent(HWND window) {
  return CallIfAlive(window, &Window::GetParent);
}

void SetParent(HWND window, HWND parent) {
  CallIfAlive(window, &Window::SetParent, parent);
}

// Climbs until it meets `parent` or a window that is not a child. With C a child of B and B a
// child of A, IsChild(A, C) is true; a pop-up owned by A gives false. A dead handle counts as
// kTopLevel and ends the climb.
bool IsChild(HWND parent, HWND window) {
  if (CallIfAlive(window, &Window::GetKind) != WindowKind::kChild) return false;
  return GetParent(window) == parent || IsChild(parent, GetParent(window));
}

void ShowWindow(HWND window, Activation activation) {
  CallIfAlive(window, &Window::Show, activation);
}

void HideWindow(HWND window) {
  CallIfAlive(window, &Window::Hide);
}

bool IsWindowVisible(HWND window) {
  return CallIfAlive(window, &Window::IsVisible);
}

bool IsIconic(HWND window) {
  return CallIfAlive(window, &Window::IsMinimized);
}

bool IsZoomed(HWND window) {
  return CallIfAlive(window, &Window::IsMaximized);
}

void EnableWindow(HWND window, bool enabled) {
  CallIfAlive(window, &Window::SetEnabled, enabled);
}

bool IsWindowEnabled(HWND window) {
  return CallIfAlive(window, &Window::IsEnabled);
}

Rect GetWindowRect(HWND window) {
  return CallIfAlive(window, &Window::GetRect);
}

void SetWindowRect(HWND window, const Rect& rect) {
  CallIfAlive(window, &Window::SetRect, rect);
}

Point ClientToScreen(HWND window, Point point) {
  return point + GetWindowRect(window).TopLeft();
}

Point ScreenToClient(HWND window, Point point) {
  return point - GetWindowRect(window).TopLeft();
}

// Raises the surface, not the window's place within it. Unlike BringToFront, it neither shows a
// hidden window nor restores a minimised one.
void SetForegroundWindow(HWND handle) {
  Window* window = Window::FromHandle(handle);
  if (!window) return;
  window->GetSurface().Raise();
  Focus::Get().Take(*window);
}

HWND GetForegroundWindow() {
  return Focus::Get().GetActiveSurface();
}

void SetFocus(HWND window) {
  CallIfAlive(window, &Window::SetFocus);
}

HWND GetFocus() {
  return Focus::Get().GetFocused();
}

Point GetCursorPos() {
  return Input::Get().GetCursorPos();
}

// Compares rectangles only, so a window that is hidden or covered by another still counts;
// WindowFromPoint looks for the window itself.
bool IsCursorInWindow(HWND window) {
  return GetWindowRect(window).Contains(GetCursorPos());
}

HWND WindowFromPoint(Point screen_point) {
  const Window* window = Input::Get().WindowAt(screen_point);
  return window ? window->GetHWND() : nullptr;
}

namespace {

// The monitor under the point, else the primary one; null without any.
const QScreen* ScreenAt(Point screen_point) {
  const QScreen* screen = QGuiApplication::screenAt(ToQt(screen_point));
  return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

Rect GetWorkArea(Point screen_point) {
  const QScreen* screen = ScreenAt(screen_point);
  return screen ? FromQt(screen->availableGeometry()) : Rect();
}

Rect GetMonitorRect(Point screen_point) {
  const QScreen* screen = ScreenAt(screen_point);
  return screen ? FromQt(screen->geometry()) : Rect();
}

int GetScreenCount() {
  return static_cast<int>(QGuiApplication::screens().size());
}

double GetSingleScreenRefreshRate() {
  const auto screens = QGuiApplication::screens();
  return screens.size() == 1 ? screens.front()->refreshRate() : 0;
}

}  // namespace ui

namespace utility::window {

// A rectangle from 0 to 10 accepts both 0 and 10, eleven columns for a width of ten.
bool IsPtInRect(ui::Point point, const ui::Rect& rect) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
         point.y <= rect.bottom;
}

// Works with whole pixels: a 301x200 window over a centre at (500, 400) has the half size (150,
// 100) and lands at (350, 300). Unlike Window::CenterWindow, it does not keep the window on the
// screen.
void CenterWindow(HWND reference, HWND window) {
  if (!ui::IsWindow(reference)) return;
  const ui::Size size = ui::GetWindowRect(window).GetSize();
  const ui::Point half{size.width / 2, size.height / 2};
  ui::SetWindowRect(window, ui::Rect::At(ui::GetWindowRect(reference).Center() - half, size));
}

// A window without a parent is shown where it is, since CenterWindow returns early.
void CenterShowWindow(HWND window) {
  CenterWindow(ui::GetParent(window), window);
  ui::ShowWindow(window);
}

}  // namespace utility::window
