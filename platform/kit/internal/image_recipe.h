#pragma once

#include <optional>
#include <string>

#include "platform/kit/geometry.h"
#include "platform/kit/theme.h"

namespace ui {

enum class Fit { kStretch, kCover, kContain };

// What an image text says.
struct ImageRecipe {
  static ImageRecipe Parse(std::string_view text);

  // Where the picture goes in a control at `rect`.
  Rect Place(const Rect& rect) const;

  std::string file;
  std::optional<Rect> dest;
  Rect source;  // Empty for the whole picture.
  Insets corner;
  Insets padding;
  Size size;  // Empty to fill the control.
  Align halign = Align::kCenter;
  Align valign = Align::kCenter;
  Fit fit = Fit::kStretch;
  std::optional<Color> tint;
  bool smooth = true;
};

}  // namespace ui
