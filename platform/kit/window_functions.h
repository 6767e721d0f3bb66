#pragma once

#include "platform/kit/message.h"

// What can be done to a window of which only the handle is known. Each function does nothing, or
// answers an empty value, for a null or dead handle. See ui::Window for the details. GUI thread.
namespace ui {

enum class Activation { kKeepFocus, kTakeFocus };

void DestroyWindow(HWND window);

// The parent of a child window, the owner of a pop-up.
HWND GetParent(HWND window);
void SetParent(HWND window, HWND parent);
// Whether `window` is a child window of `parent`, at any depth.
bool IsChild(HWND parent, HWND window);

void ShowWindow(HWND window, Activation activation = Activation::kKeepFocus);
void HideWindow(HWND window);
// The window's own state; its parents do not count.
bool IsWindowVisible(HWND window);
bool IsIconic(HWND window);
bool IsZoomed(HWND window);

void EnableWindow(HWND window, bool enabled);
bool IsWindowEnabled(HWND window);

// In screen coordinates, for every kind of window.
Rect GetWindowRect(HWND window);
void SetWindowRect(HWND window, const Rect& rect);
Point ClientToScreen(HWND window, Point point);
Point ScreenToClient(HWND window, Point point);

// Raises the window's native surface, asks the desktop to activate it and focuses the window.
void SetForegroundWindow(HWND window);
// The window whose native surface is active; null while another program has the keyboard.
HWND GetForegroundWindow();
void SetFocus(HWND window);
HWND GetFocus();

// In screen coordinates. Where the desktop does not tell, a pointer outside our windows is far
// outside every screen.
Point GetCursorPos();
bool IsCursorInWindow(HWND window);
HWND WindowFromPoint(Point screen_point);

// The part of the screen nearest to the point that panels leave free.
Rect GetWorkArea(Point screen_point);
// The whole of that screen, panels and all.
Rect GetMonitorRect(Point screen_point);

// The screens, and how many times a second the only one shows a new picture: 0 with several
// screens, or where the desktop does not tell.
int GetScreenCount();
double GetSingleScreenRefreshRate();

}  // namespace ui

namespace utility::window {

using ui::IsWindowVisible;

// All four edges count as inside.
bool IsPtInRect(ui::Point point, const ui::Rect& rect);

// Centres `window` over `reference`; changes neither its size nor its visibility.
void CenterWindow(HWND reference, HWND window);

// Centres the window over its parent or owner, and shows it without the focus.
void CenterShowWindow(HWND window);

}  // namespace utility::window
