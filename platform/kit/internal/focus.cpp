#include "platform/kit/internal/focus.h"

#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/window_widget.h"

namespace ui {
namespace {

// The window, or the nearest that it belongs to, which is shown on the given surface.
Window& NearestShown(Window* window, Window& surface) {
  while (window && &window->GetSurface() == &surface && window != &surface) {
    if (window->widget().isVisibleTo(&surface.widget())) return *window;
    window = Window::FromHandle(window->GetParent());
  }
  return surface;
}

}  // namespace

void Focus::Set(Window& window) {
  Window& surface = window.GetSurface();
  if (&NearestShown(&window, surface) != &window) return;
  remembered_[surface.GetHWND()] = window.GetHWND();
  Update();
}

void Focus::Take(Window& window) {
  Window& surface = window.GetSurface();
  // A disabled window leaves the keyboard with the dialog that blocks it.
  if (window.IsEnabled()) remembered_[surface.GetHWND()] = window.GetHWND();
  if (!surface.IsVisible()) return;
  // Still active for the desktop, it may have a request for another surface to overrule.
  if (active_ != surface.GetHWND() || !surface.widget().isActiveWindow()) {
    // Raised as well: without a window manager nothing raises what is activated, and one may
    // refuse the request. A dialog drawn on its root would then wait unseen under another window.
    if (active_ != surface.GetHWND()) surface.widget().RaiseSurface();
    surface.widget().activateWindow();
  }
  // The desktop's answer comes later, and without a window manager perhaps never.
  OnSurfaceActivated(surface.GetHWND());
}

void Focus::OnSurfaceActivated(HWND surface) {
  // The desktop raises what it activates, or is about to.
  if (Window* window = Window::FromHandle(surface); window && surface != active_)
    window->widget().NoteRaised();
  const HWND former = std::exchange(active_, surface);
  if (former != surface) SendMessage(former, WM_ACTIVATE, WA_INACTIVE);
  Update();
  if (former != surface && active_ == surface) SendMessage(surface, WM_ACTIVATE, WA_ACTIVE);
}

void Focus::Withdraw(Window& hidden) {
  Window& surface = hidden.GetSurface();
  const auto found = remembered_.find(surface.GetHWND());
  if (found != remembered_.end())
    found->second = NearestShown(Window::FromHandle(found->second), surface).GetHWND();
  OnSurfaceActivated(active_ == hidden.GetHWND() ? nullptr : active_);
}

void Focus::Update() {
  const Reaper::Hold hold;
  Window* surface = Window::FromHandle(active_);
  Window* gainer =
      surface ? &NearestShown(Window::FromHandle(remembered_[active_]), *surface) : nullptr;
  const HWND handle = gainer ? gainer->GetHWND() : nullptr;
  if (handle == focused_) return;

  if (Window* loser = Window::FromHandle(std::exchange(focused_, handle))) {
    loser->controls().OnWindowFocusChanged(false);
    // Only a switch to another surface leaves the caret waiting where it was.
    if (gainer && &loser->GetSurface() == surface) loser->ClearFocusedControl();
    SendMessage(loser->GetHWND(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle));
  }
  if (!gainer || focused_ != handle) return;
  gainer->controls().OnWindowFocusChanged(true);
  SendMessage(handle, WM_SETFOCUS);
}

}  // namespace ui
