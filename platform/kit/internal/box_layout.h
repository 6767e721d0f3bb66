#pragma once

#include <vector>

#include "platform/kit/box.h"

namespace ui {

// Works out where a box's visible children go. Changes nothing.
class BoxLayout {
 public:
  struct Placement {
    Control* control;
    Rect rect;
  };

  struct Result {
    std::vector<Placement> placements;
    Size extent;  // Of the children that do not float, with the padding.
  };

  explicit BoxLayout(const Box& box);

  // Whether a pass may ask the control how wide, or how high, its content is. One that stretches
  // is asked only where its box is sized by its content, and tiles may ask every item.
  static bool ReadsContentWidth(const Control& control);
  static bool ReadsContentHeight(const Control& control);

  Result Arrange(const Rect& rect) const;
  int GetContentWidth() const;
  int GetContentHeight(int width) const;

 private:
  // One child's claim on a row or column.
  struct Claim {
    int length;  // kStretch until it is given its share.
    int min;
    int max;
    bool shrinks = false;
  };

  static bool ReadsContent(const Control& control, int Size::*length);
  static int NaturalWidth(const Control& child);
  static int NaturalHeight(const Control& child, int width);
  static int WidthIn(const Control& child, int room);
  static Rect PlaceIn(const Control& child, const Rect& cell);
  static void Share(std::vector<Claim>& claims, int room);

  int Gaps(int count) const;
  std::vector<Claim> RowWidths(int room) const;
  void ArrangeRow(const Rect& area, Result& result) const;
  void ArrangeColumn(const Rect& area, Result& result) const;
  void ArrangeTiles(const Rect& area, Result& result) const;

  const Box& box_;
  std::vector<Control*> flow_;  // Visible and not floating.
};

}  // namespace ui
