/*
 * Keeps a toolkit widget inside a clipping parent and moves both along with the control. Joining a
 * window reparents the clip and registers the host with the window's controls. PlaceWidget sets
 * geometry, state and focus, and focus events are passed on to the widget.
 */
#include "platform/kit/widget_host.h"

#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/window_widget.h"

namespace ui {

WidgetHost::WidgetHost() : clip_(std::make_unique<QWidget>()) {}

WidgetHost::~WidgetHost() {
  LeaveWindow();
  Reaper::DeleteSoon(std::move(clip_));
}

void WidgetHost::SetWidget(std::unique_ptr<QWidget> widget) {
  if (widget_) {
    // Detached first, so that clip_ no longer owns it when the reaper takes it.
    widget_->setParent(nullptr);
    Reaper::DeleteSoon(std::unique_ptr<QWidget>(widget_));
  }
  widget_ = widget.release();
  widget_->setParent(clip_.get());
  // Qt hides a widget whose parent changes.
  widget_->show();
  if (IsFocused()) widget_->setFocus();
  RequestLayout();
}

void WidgetHost::OnWindowChanged() {
  LeaveWindow();
  if (const Window* window = GetWindow()) {
    clip_->setParent(&window->widget());
    clip_->lower();
    window->controls().AddWidgetHost(*this);
  }
  Control::OnWindowChanged();
}

void WidgetHost::LeaveWindow() {
  clip_->hide();
  // Qt deletes children with their parent, so clip_ must not stay in the window's tree while the
  // unique_ptr owns it.
  clip_->setParent(nullptr);
}

void WidgetHost::PlaceWidget() {
  if (!widget_) return;
  const Rect rect = GetWidgetRect().Moved(-GetScrollOffset());
  const Rect visible = rect.Intersected(GetVisibleRect());
  // Scrolled out of view it only shrinks: hiding it would cost it the focus.
  clip_->setGeometry(visible.IsEmpty() ? QRect() : ToQt(visible));
  // Relative to the clip: a widget at y -20 whose visible part starts at y 0 sits at -20 within
  // it.
  widget_->setGeometry(ToQt(rect.Moved(-visible.TopLeft())));
  clip_->setEnabled(IsEnabled());
  clip_->setVisible(IsShown());
  if (IsFocused() && !widget_->hasFocus()) widget_->setFocus();
}

void WidgetHost::HandleEvent(EventType type, Point point) {
  if (widget_ && type == EventType::kSetFocus) widget_->setFocus();
  if (widget_ && type == EventType::kKillFocus) widget_->clearFocus();
  Control::HandleEvent(type, point);
}

bool WidgetHost::HandleWheel(Point) {
  if (!WantsWheel()) return false;
  Input::Get().SetOutcome(Input::Outcome::kForWidget);
  return true;
}

}  // namespace ui
