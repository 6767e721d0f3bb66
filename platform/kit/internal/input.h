#pragma once

#include <QPoint>
#include <optional>

#include "platform/kit/internal/frame_drag.h"
#include "platform/kit/internal/single.h"
#include "platform/kit/window.h"

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace ui {

// Turns the input that reaches a native surface into messages for the windows drawn on it. Qt's own
// delivery matters only to hosted widgets. GUI thread.
class Input : public Single<Input> {
 public:
  // What the default handling made of the key or wheel turn that is being delivered.
  enum class Outcome { kConsumed, kUnused, kForWidget };

  using QtDelivery = std::function<void()>;

  static bool IsInput(const QEvent& event);
  void Dispatch(Window& surface, QEvent& event, const QtDelivery& deliver_to_qt);
  void SetOutcome(Outcome outcome) { outcome_ = outcome; }

  Point GetCursorPos() const;
  Window* WindowAt(Point screen_point) const;

  // For when things have moved under a resting pointer.
  void RefreshHoverSoon();
  void UpdateCursor();

  // Does nothing unless the button is held.
  void BeginFrameDrag(Window& window, HitCode hit);
  // True once for each double click, however often its message is forwarded.
  bool TakeDoubleClick() { return std::exchange(double_click_, false); }

 private:
  static Window* WindowAt(const Window& surface, Point screen_point);
  static bool TakesInput(const Window* window);

  void OnMouse(Window& surface, const QMouseEvent& event, const QtDelivery& deliver_to_qt);
  void OnMove();
  void OnPress(bool double_click);
  void OnRelease();
  void OnWheel(Window& surface, const QWheelEvent& event, const QtDelivery& deliver_to_qt);
  void OnKey(Window& surface, const QKeyEvent& event, const QtDelivery& deliver_to_qt);
  void OnLeave(const Window& surface);

  void TrackPointer(const Window& surface, QPointF local);
  // Finds the window under the pointer, and tells the one that it has left.
  HWND UpdateHoveredWindow();
  void RefreshHover();
  void EndPress();
  void SendMouse(HWND window, UINT client_message, UINT frame_message) const;
  Outcome Send(HWND window, const Message& message);

  HWND pointer_surface_ = nullptr;  // Null while the pointer is outside our windows.
  Point pointer_;
  QPoint desktop_pointer_;  // As the desktop tells it; steady while the surface is dragged.
  HWND hovered_ = nullptr;
  HWND captured_ = nullptr;  // Where the button that is held was pressed.
  HitCode hit_ = HTCLIENT;
  bool double_click_ = false;
  bool refresh_pending_ = false;
  Outcome outcome_ = Outcome::kConsumed;
  std::optional<FrameDrag> drag_;
  nbase::WeakCallbackFlag alive_;
};

}  // namespace ui
