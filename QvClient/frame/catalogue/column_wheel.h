#pragma once

#include <algorithm>

#include "platform/kit/control.h"
#include "platform/kit/message.h"

// For a page whose list is a column in its middle: moves a wheel turn from the empty room beside
// the column into it, so that the list scrolls from there too.
inline ui::Message AimWheelAtColumn(ui::Message wheel, const ui::Control& column) {
  const ui::Rect rect = column.GetScreenRect();
  const ui::Point point = wheel.GetPoint();
  if (!rect.IsEmpty()) {
    wheel.lparam = ui::PackPoint({std::clamp(point.x, rect.left, rect.right - 1), point.y});
  }
  return wheel;
}
