#pragma once

#include "platform/kit/list_box.h"

namespace ui {

// The thin bar along a list's far edge. Pressing beside the thumb brings the thumb there.
class ScrollBar : public Control {
 public:
  explicit ScrollBar(ListBox& list) : list_(list) {}

  void SetAutoHide(bool auto_hide) { auto_hide_ = auto_hide; }
  // Follows the list's rectangle and range.
  void Place();

  bool IsInteractive() const override { return true; }
  void Activate() override {}

 protected:
  void PaintContent(Canvas& canvas) override;
  void HandleEvent(EventType type, Point point) override;

 private:
  // Distances along the bar, from its start.
  struct Thumb {
    int start;
    int length;
    int travel;
  };

  bool IsHorizontal() const { return list_.GetLayout() == Layout::kHorizontal; }
  int Along(Point point) const { return IsHorizontal() ? point.x : point.y; }
  Thumb GetThumb() const;

  ListBox& list_;
  bool auto_hide_ = true;
  int grip_ = 0;  // Where on the thumb it is held.
};

}  // namespace ui
