#pragma once

#include "platform/kit/control.h"
#include "platform/kit/theme.h"

namespace ui {

// A rounded track, filled from the left, or from the bottom when vertical. 0 to 100 by default.
class Progress : public Control {
 public:
  Progress();

  double GetValue() const { return value_; }
  // Kept within the range. Emits nothing.
  virtual void SetValue(double value);
  int GetMinValue() const { return min_; }
  int GetMaxValue() const { return max_; }
  void SetRange(int min, int max);

  void SetAttribute(std::string_view name, std::string_view value) override;

 protected:
  void PaintContent(Canvas& canvas) override;
  virtual Rect GetTrackRect() const;

  bool IsVertical() const { return vertical_; }
  // Where the filled part of the track ends.
  Point GetValuePoint() const;

 private:
  double value_ = 0;
  int min_ = 0;
  int max_ = 100;
  bool vertical_ = false;
  int track_size_ = 0;
  Color track_color_;
  Color fill_color_;
};

// A progress bar with a thumb. Emits kValueChange on every move of a drag, after the kButtonUp that
// ends it, and for each notch of the wheel.
class Slider : public Progress {
 public:
  Slider();

  // Ignored during a drag, so that a running clock does not pull the thumb from under the pointer.
  void SetValue(double value) override;
  bool IsDragging() const { return IsPushed(); }

  void SetAttribute(std::string_view name, std::string_view value) override;
  bool IsInteractive() const override { return true; }

 protected:
  void PaintContent(Canvas& canvas) override;
  void HandleEvent(EventType type, Point point) override;
  bool HandleWheel(Point delta) override;
  Rect GetTrackRect() const override;

 private:
  void MoveThumbTo(Point point);

  int step_ = 1;
  int thumb_size_ = 12;
  Color thumb_color_ = 0xFFFFFFFF;
  int wheel_rest_ = 0;
};

}  // namespace ui
