#pragma once

#include <memory>
#include <vector>

#include "platform/kit/box.h"

namespace ui {

class WidgetHost;

// A window's tree of controls: its layout, and which control is hovered, pressed and focused.
// Points are in window coordinates. GUI thread.
class ControlHost {
 public:
  explicit ControlHost(Window& window);
  ~ControlHost();

  Box* root() const { return root_.get(); }
  void SetRoot(std::unique_ptr<Box> root);
  // The window has been destroyed.
  void Retire();

  // The next layout repaints the whole window.
  void RequestLayout();
  // It repaints where the control is now and where the layout places it, and what else moves.
  void RequestLayout(Control& control);
  bool IsLayoutPending() const { return layout_pending_; }
  void UpdateLayout();
  static void UpdateAllLayouts();
  // What a layout pass moves is gathered into one rectangle, repainted after it.
  void Invalidate(const Rect& rect);
  void AddWidgetHost(WidgetHost& host);
  // After layout or scrolling.
  void OnControlsMoved();

  Control* GetInteractiveControlAt(Point point) const;
  // What the pointer should look like over the hovered controls.
  Cursor GetCursor() const;
  bool cursor_hidden() const { return cursor_hidden_; }
  void set_cursor_hidden(bool hidden) { cursor_hidden_ = hidden; }

  // Enters and leaves controls; empty when the pointer has left the window.
  void UpdateHover(std::optional<Point> point);
  void OnMouseMove(Point point);
  void OnButtonDown(Point point);
  void OnButtonUp(Point point);
  void CancelPress();
  // False when no control used the turn.
  bool OnWheel(Point point, Point delta);

  // The control that has the keyboard whenever the window does.
  Control* GetFocusedControl() const { return Own(focused_); }
  void SetFocusedControl(Control* control);
  void OnWindowFocusChanged(bool focused);
  // False when there is no field to go to.
  bool FocusNextField(bool backwards);

 private:
  // The pointer's stay over one control.
  struct Stay {
    nbase::WeakPtr<Control> control;
    std::shared_ptr<nbase::WeakCallbackFlag> lasts;
  };

  // Null when the control is gone, or has left this window.
  Control* Own(const nbase::WeakPtr<Control>& control) const;
  static void Send(Control* control, EventType type, Point point = {});
  void Enter(const Stay& stay, Point point);
  void UpdateToolTip();
  void ScheduleLayout();
  void RepaintAfterLayout();

  Window& window_;
  std::unique_ptr<Box> root_;
  bool layout_pending_ = false;
  bool laying_out_ = false;
  bool repaint_all_ = false;
  Rect moved_;  // In window coordinates: where the pass under way moved controls from and to.
  bool has_focus_ = false;
  bool cursor_hidden_ = false;
  std::vector<nbase::WeakPtr<WidgetHost>> widget_hosts_;
  std::vector<Stay> hovered_;  // The control under the pointer, and then its containers.
  nbase::WeakPtr<Control> pressed_;
  nbase::WeakPtr<Control> focused_;
};

}  // namespace ui
