#pragma once

#include "platform/kit/box.h"

namespace ui {

class ScrollBar;

// A box that scrolls: sideways with a horizontal layout, otherwise up and down. Its thin scroll bar
// lies over the content. Scrolling emits kScrollChange and lays nothing out.
class ListBox : public Box {
 public:
  explicit ListBox(Layout layout = Layout::kVertical);
  ~ListBox() override;

  Point GetScrollPos() const { return position_; }
  // The largest position, as of the last layout pass.
  Point GetScrollRange() const { return range_; }
  // Kept within the range.
  void SetScrollPos(Point position);
  void SetScrollPosX(int x) { SetScrollPos({x, position_.y}); }
  void SetScrollPosY(int y) { SetScrollPos({position_.x, y}); }
  // Glides there, as the wheel does.
  void SmoothScrollTo(Point position);
  bool IsGliding() const { return target_.has_value(); }
  // Whether the list is at its end, or gliding there.
  bool IsAtEnd() const;
  // Scrolls as little as brings a control of the list into view.
  void EnsureVisible(const Control& control);

  void SetAttribute(std::string_view name, std::string_view value) override;
  void SetPos(const Rect& rect) override;
  Control* HitTest(Point point) override;

 protected:
  void PaintChildren(Canvas& canvas) override;
  void HandleEvent(EventType type, Point point) override;
  bool HandleWheel(Point delta) override;
  bool StopsPointer() const override { return true; }
  Point GetChildOffset() const override { return position_; }

 private:
  Point Clamped(Point position) const;
  void MoveTo(Point position);
  void ScheduleGlide();
  void Glide(double elapsed_ms);

  std::unique_ptr<ScrollBar> bar_;
  Point position_;
  Point range_;
  std::optional<Point> target_;
  nbase::WeakCallbackFlag glide_;
};

}  // namespace ui
