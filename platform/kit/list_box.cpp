#include "platform/kit/list_box.h"

#include <cmath>

#include "platform/base/message_loop.h"
#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/control_host.h"
#include "platform/kit/internal/scroll_bar.h"
#include "platform/kit/window.h"

namespace ui {
namespace {

constexpr nbase::Milliseconds kGlideInterval{12};
// In this time a glide covers 63 % of the way that is left.
constexpr double kGlideTimeMs = 55;

// At least one pixel, so that a glide ends.
int StepTowards(int distance, double share) {
  return std::copysign(std::ceil(std::abs(distance) * share), distance);
}

// How far a view must move to show the span from `start` to `end`.
int ShiftToShow(int start, int end, int view_start, int view_end) {
  if (start < view_start) return start - view_start;
  return end > view_end ? std::min(end - view_end, start - view_start) : 0;
}

bool IsInsideVerticalList(const Control& control) {
  for (const Box* box = control.GetParent(); box; box = box->GetParent()) {
    const auto* list = dynamic_cast<const ListBox*>(box);
    if (list && list->GetScrollRange().y > 0) return true;
  }
  return false;
}

}  // namespace

ListBox::ListBox(Layout layout) : Box(layout), bar_(std::make_unique<ScrollBar>(*this)) {
  AdoptPart(*bar_);
}

ListBox::~ListBox() = default;

void ListBox::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<ScrollBar> kAttributes[] = {
      {"scrollbar", [](auto& bar, auto v) { bar.SetVisible(ParseBool(v)); }},
      {"autohidescroll", [](auto& bar, auto v) { bar.SetAutoHide(ParseBool(v)); }},
  };
  if (!ApplyAttribute(kAttributes, *bar_, name, value)) Box::SetAttribute(name, value);
}

void ListBox::SetPos(const Rect& rect) {
  Box::SetPos(rect);
  const Point range{std::max(0, GetExtent().width - rect.Width()),
                    std::max(0, GetExtent().height - rect.Height())};
  // The thumb's length follows the range, also where the bar stays.
  if (std::exchange(range_, range) != range) bar_->Invalidate();
  bar_->Place();
  MoveTo(Clamped(position_));
}

Point ListBox::Clamped(Point position) const {
  return {std::clamp(position.x, 0, range_.x), std::clamp(position.y, 0, range_.y)};
}

void ListBox::SetScrollPos(Point position) {
  glide_.Cancel();
  target_.reset();
  MoveTo(Clamped(position));
}

void ListBox::MoveTo(Point position) {
  if (position == position_) return;
  position_ = position;
  Invalidate();
  if (const Window* window = GetWindow()) window->controls().OnControlsMoved();
  Emit(EventType::kScrollChange);
}

bool ListBox::IsAtEnd() const {
  return Clamped(target_.value_or(position_)) == range_;
}

void ListBox::EnsureVisible(const Control& control) {
  const Rect rect = control.GetPos().Moved(GetScrollOffset() - control.GetScrollOffset());
  const Rect& view = GetPos();
  SetScrollPos(position_ + Point{ShiftToShow(rect.left, rect.right, view.left, view.right),
                                 ShiftToShow(rect.top, rect.bottom, view.top, view.bottom)});
}

void ListBox::SmoothScrollTo(Point position) {
  if (!target_) ScheduleGlide();
  target_ = Clamped(position);
}

void ListBox::ScheduleGlide() {
  const auto step = [this, since = nbase::Clock::now()] {
    Glide(std::chrono::duration<double, std::milli>(nbase::Clock::now() - since).count());
  };
  nbase::MessageLoop::Current()->PostTask(ToWeakCallback(glide_.ToWeakCallback(step)),
                                          kGlideInterval);
}

void ListBox::Glide(double elapsed_ms) {
  const Point left = Clamped(*target_) - position_;
  const double share = 1 - std::exp(-elapsed_ms / kGlideTimeMs);
  const Point step{StepTowards(left.x, share), StepTowards(left.y, share)};
  if (step == left) {
    target_.reset();
  } else {
    ScheduleGlide();
  }
  MoveTo(position_ + step);
}

bool ListBox::HandleWheel(Point delta) {
  // An ordinary wheel moves a sideways list too, unless that would trap the page around it.
  if (GetLayout() == Layout::kHorizontal && delta.x == 0 && !IsInsideVerticalList(*this))
    delta.x = delta.y;
  const Point from = target_.value_or(position_);
  const Point to = Clamped(from - delta);
  if (to == from) return false;
  SmoothScrollTo(to);
  return true;
}

void ListBox::HandleEvent(EventType type, Point point) {
  if (type == EventType::kMouseEnter || type == EventType::kMouseLeave) bar_->Invalidate();
  Box::HandleEvent(type, point);
}

Control* ListBox::HitTest(Point point) {
  Control* bar = IsVisible() ? bar_->HitTest(point) : nullptr;
  return bar ? bar : Box::HitTest(point);
}

void ListBox::PaintChildren(Canvas& canvas) {
  Box::PaintChildren(canvas);
  if (bar_->IsVisible()) bar_->Paint(canvas);
}

}  // namespace ui
