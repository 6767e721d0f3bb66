/*
 * Lays out a window's tree of controls, repaints what moved, and turns pointer and focus changes
 * into events. A request for layout only sets flags and wakes the pump; UpdateLayout runs the
 * passes later, then repaints, places hosted widgets and checks the focus. Pointer positions
 * update the chain of hovered controls, which a press holds still while the pointer is in the
 * window. Handlers may remove controls or call back in here, so controls are kept as weak pointers
 * and looked up again through Own.
 */
#include "platform/kit/internal/control_host.h"

#include <ranges>

#include "platform/kit/button.h"
#include "platform/kit/internal/gui_pump.h"
#include "platform/kit/internal/input.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/reaper.h"
#include "platform/kit/internal/tool_tip.h"
#include "platform/kit/internal/window_widget.h"
#include "platform/kit/rich_edit.h"

namespace ui {
namespace {

using enum EventType;

// Controls may resize themselves while they are placed, and windows the windows that they host.
constexpr int kMaxLayoutPasses = 10;
constexpr nbase::Milliseconds kHoverDelay{120};

// Shared by the windows, so that UpdateAllLayouts need not walk through them when nothing is
// pending.
bool any_layout_pending = false;

}  // namespace

ControlHost::ControlHost(Window& window) : window_(window), root_(std::make_unique<Box>()) {}

ControlHost::~ControlHost() {
  // root_ is destroyed after this body, so the tree is still whole while its controls learn that
  // they have no window.
  root_->window_ = nullptr;
  root_->OnWindowChanged();
}

void ControlHost::SetRoot(std::unique_ptr<Box> root) {
  root_ = std::move(root);
  root_->window_ = &window_;
  RequestLayout();
  root_->OnWindowChanged();
}

void ControlHost::Retire() {
  hovered_.clear();
  Box::Retire(*root_);
}

void ControlHost::RequestLayout() {
  repaint_all_ = true;
  ScheduleLayout();
}

void ControlHost::RequestLayout(Control& control) {
  // Covers the place the control has now, which must be read before a pass moves it; the flag
  // below is for the new place.
  Invalidate(control.GetVisibleRect());
  control.repaint_when_placed_ = true;
  ScheduleLayout();
}

void ControlHost::ScheduleLayout() {
  // Only the first request wakes the pump. The flag is taken down before a pass starts, so a
  // request made during the pass leads to another one.
  if (std::exchange(layout_pending_, true)) return;
  any_layout_pending = true;
  if (GuiPump::Exists()) GuiPump::Get().Wake();
}

void ControlHost::UpdateLayout() {
  if (!layout_pending_ || laying_out_) return;
  const Reaper::Hold hold;
  laying_out_ = true;
  // The count is tested first, so the flag is still up when the passes run out, and the warning
  // sees it.
  for (int pass = 0; pass < kMaxLayoutPasses && std::exchange(layout_pending_, false); ++pass) {
    root_->SetPos(Rect::At({}, window_.GetSize()).Deflated(root_->GetMargin()));
  }
  LOG_IF(WARNING, layout_pending_)
      << "the layout of " << window_.GetWindowClassName() << " does not settle";
  // Dropped even if the layout did not settle, because a flag left up would make ScheduleLayout
  // ignore later requests. laying_out_ falls before the repaint, so that Invalidate reaches the
  // widget directly again.
  layout_pending_ = laying_out_ = false;

  RepaintAfterLayout();
  OnControlsMoved();
  const Control* focused = GetFocusedControl();
  if (!focused || !focused->IsShown() || !focused->IsEnabled()) SetFocusedControl(nullptr);
}

void ControlHost::UpdateAllLayouts() {
  const Reaper::Hold hold;
  // A request left over after the last round keeps the flag up for the next call.
  for (int round = 0; round < kMaxLayoutPasses && std::exchange(any_layout_pending, false);
       ++round) {
    for (Window* window : Window::GetAll()) {
      if (IsWindow(window->GetHWND())) window->controls().UpdateLayout();
    }
  }
}

// A layout moves many controls, each of which repaints where it was and where it is. One
// rectangle around them all is cheaper to paint than the region of their pieces.
void ControlHost::RepaintAfterLayout() {
  WindowWidget& widget = window_.widget();
  // Read before SetOpaque can change it, as a change either way calls for a full repaint.
  const bool was_opaque = widget.testAttribute(Qt::WA_OpaquePaintEvent);
  widget.SetOpaque(root_->IsVisible() && root_->GetMargin() == Insets() && root_->IsOpaque());
  // Where the controls stop covering the window, what lies beneath shows through.
  if (std::exchange(repaint_all_, false) ||
      widget.testAttribute(Qt::WA_OpaquePaintEvent) != was_opaque) {
    widget.update();
  } else if (!moved_.IsEmpty()) {
    widget.update(ToQt(moved_));
  }
  moved_ = {};
}

void ControlHost::Invalidate(const Rect& rect) {
  if (rect.IsEmpty()) return;
  if (laying_out_) {
    moved_ = moved_.United(rect);
  } else {
    window_.widget().update(ToQt(rect));
  }
}

void ControlHost::AddWidgetHost(WidgetHost& host) {
  std::erase_if(widget_hosts_, [&](const auto& other) { return !other || other.get() == &host; });
  widget_hosts_.emplace_back(&host);
}

void ControlHost::OnControlsMoved() {
  // Goes through a copy, so that a host added meanwhile cannot upset the loop.
  for (const auto& host : std::vector(widget_hosts_)) {
    if (host && host->GetWindow() == &window_) host->PlaceWidget();
  }
  Input::Get().RefreshHoverSoon();
}

Control* ControlHost::Own(const nbase::WeakPtr<Control>& control) const {
  return control && control->GetWindow() == &window_ ? control.get() : nullptr;
}

void ControlHost::Send(Control* control, EventType type, Point point) {
  if (control) control->HandleEvent(type, point + control->GetScrollOffset());
}

Control* ControlHost::GetInteractiveControlAt(Point point) const {
  Control* control = window_.GetControlAt(point);
  while (control && !control->IsInteractive()) control = control->GetParent();
  return control;
}

Cursor ControlHost::GetCursor() const {
  // The innermost control that is interactive or has a cursor of its own decides, so an
  // interactive one with a plain arrow hides its container's cursor.
  for (const Stay& stay : hovered_) {
    const Control* control = Own(stay.control);
    if (!control || (control->GetCursor() == Cursor::kArrow && !control->IsInteractive())) continue;
    return control->IsEnabled() ? control->GetCursor() : Cursor::kArrow;
  }
  return Cursor::kArrow;
}

void ControlHost::UpdateHover(std::optional<Point> point) {
  // During a press no control is entered or left by moving, but an empty point still ends the
  // hovering.
  if (point && Own(pressed_)) return;
  std::vector<Stay> left = std::exchange(hovered_, {});
  for (Control* control = point ? window_.GetControlAt(*point) : nullptr; control;
       control = control->GetParent()) {
    const auto stay =
        std::ranges::find(left, control, [](const Stay& s) { return s.control.get(); });
    // A control that stays hovered keeps its Stay, and the empty one put in its place makes the
    // loop below skip it. When the pointer goes from A in B to C in B, A is left, C is entered and
    // B hears nothing.
    if (stay != left.end() && control->hot_) {
      hovered_.push_back(std::exchange(*stay, {}));
    } else {
      if (stay != left.end()) *stay = {};
      hovered_.push_back({control, std::make_shared<nbase::WeakCallbackFlag>()});
    }
  }
  // Handlers may change everything, also by coming back here.
  const std::vector<Stay> stays = hovered_;
  for (const Stay& stay : left) {
    Control* control = Own(stay.control);
    if (!control || !control->hot_) continue;
    control->SetPointerState(false, control->pushed_);
    if (control->IsEnabled()) Send(control, kMouseLeave, point.value_or(Point()));
  }
  // Containers are entered before what they contain. Without a point there are no stays, so it is
  // not dereferenced then.
  for (const Stay& stay : stays | std::views::reverse) Enter(stay, *point);
  UpdateToolTip();
}

void ControlHost::Enter(const Stay& stay, Point point) {
  Control* control = Own(stay.control);
  // An earlier handler may have ended this stay, or begun a new one over the same control. The
  // flag, unlike the control, tells the two apart.
  if (!control || control->hot_ ||
      std::ranges::find(hovered_, stay.lasts, &Stay::lasts) == hovered_.end())
    return;
  control->SetPointerState(true, control->pushed_);
  if (!control->IsEnabled()) return;
  if (control->HasHandler(kMouseHover)) {
    // Reports the point of entry, not where the pointer is after the delay.
    const auto hover = [this, weak = stay.control, point] { Send(Own(weak), kMouseHover, point); };
    nbase::MessageLoop::Current()->PostTask(stay.lasts->ToWeakCallback(hover), kHoverDelay);
  }
  Send(control, kMouseEnter, point);
}

void ControlHost::UpdateToolTip() {
  const auto has_tip = [this](const Stay& stay) {
    return Own(stay.control) && !stay.control->GetToolTipText().empty();
  };
  const auto found = std::ranges::find_if(hovered_, has_tip);
  ToolTip::Get().Follow(found == hovered_.end() ? nullptr : found->control.get());
}

void ControlHost::OnMouseMove(Point point) {
  UpdateHover(point);
  // A pressed control gets the moves even when the pointer is outside it.
  Control* control = Own(pressed_);
  if (!control && !hovered_.empty()) control = Own(hovered_.front().control);
  if (control && control->IsEnabled()) Send(control, kMouseMove, point);
}

void ControlHost::OnButtonDown(Point point) {
  // Ends a press that saw no release, which would otherwise hold UpdateHover back.
  CancelPress();
  UpdateHover(point);
  const nbase::WeakPtr target(GetInteractiveControlAt(point));
  if (target && !target->IsEnabled()) return;
  // A press on nothing interactive, or on a control that moves the focus without taking it, clears
  // the focus. A control with moves_focus_ false leaves it where it is.
  if (!target || target->moves_focus_)
    SetFocusedControl(target && target->TakesFocus() ? target.get() : nullptr);
  if (!Own(target)) return;
  pressed_ = target;
  target->SetPointerState(target->hot_, true);
  Send(target.get(), kButtonDown, point);
}

void ControlHost::OnButtonUp(Point point) {
  const nbase::WeakPtr target(Own(pressed_));
  CancelPress();
  if (!target || !target->IsEnabled()) return;
  // Worked out before kButtonUp is sent, because its handler may move the control.
  const bool inside = target->GetVisibleRect().Contains(point);
  Send(target.get(), kButtonUp, point);
  if (inside && Own(target) && target->IsEnabled()) target->Activate();
}

void ControlHost::CancelPress() {
  if (const auto pressed = std::exchange(pressed_, {}))
    pressed->SetPointerState(pressed->hot_, false);
}

bool ControlHost::OnWheel(Point point, Point delta) {
  for (Control* control = window_.GetControlAt(point); control; control = control->GetParent()) {
    if (control->IsEnabled() && control->HandleWheel(delta)) return true;
  }
  return false;
}

void ControlHost::SetFocusedControl(Control* control) {
  const nbase::WeakPtr former(GetFocusedControl());
  // The choice is kept even while the window lacks the focus; OnWindowFocusChanged then sends the
  // event later.
  focused_ = control;
  if (former.get() == control || !has_focus_) return;
  if (former) former->Invalidate();
  Send(former.get(), kKillFocus);
  // The kKillFocus handler may have moved the focus on, and then that later choice stands.
  if (!control || GetFocusedControl() != control) return;
  control->Invalidate();
  Send(control, kSetFocus);
}

void ControlHost::OnWindowFocusChanged(bool focused) {
  Control* control = GetFocusedControl();
  if (std::exchange(has_focus_, focused) == focused || !control) return;
  control->Invalidate();
  Send(control, focused ? kSetFocus : kKillFocus);
}

bool ControlHost::FocusNextField(bool backwards) {
  const bool with_buttons = window_.GetKind() == WindowKind::kPopup;
  std::vector<Control*> fields;
  ForEachControl(*root_, [&](Control& control) {
    const auto* edit = dynamic_cast<RichEdit*>(&control);
    // Read-only edits are passed over, and buttons count only in popups.
    const bool is_stop =
        edit ? !edit->IsReadOnly() : with_buttons && dynamic_cast<Button*>(&control);
    if (is_stop && control.IsShown() && control.IsEnabled()) fields.push_back(&control);
  });
  if (backwards) std::ranges::reverse(fields);
  auto next = std::ranges::find(fields, GetFocusedControl());
  // With fields A, B, C and the focus on C, next reaches the end and wraps to A. No focus at all
  // also leads to the first field, while a focus outside the fields returns false.
  if (next != fields.end()) {
    ++next;
  } else if (fields.empty() || GetFocusedControl()) {
    return false;
  }
  SetFocusedControl(next == fields.end() ? fields.front() : *next);
  return true;
}

}  // namespace ui
