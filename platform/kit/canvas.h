#pragma once

#include <string_view>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"
#include "platform/kit/image_text.h"
#include "platform/kit/text_image.h"
#include "platform/kit/theme.h"

class QPainter;

namespace ui {

struct TextStyle {
  std::string_view font;
  Color color = 0xFFFFFFFF;
  Color outline_color = 0;
  int outline_width = 0;
};

// What a control paints on, in the coordinates of its GetPos(). Valid during one Paint call.
class Canvas {
 public:
  Canvas(QPainter& painter, const Rect& dirty) : painter_(painter), dirty_(dirty) {}

  // What lies outside need not be painted.
  const Rect& dirty() const { return dirty_; }

  void FillRect(const Rect& rect, Color color, int radius = 0);
  void StrokeRect(const Rect& rect, Color color, int width, int radius = 0);

  // One line, as large as MeasureText says. Kept as a bitmap, so that moving it costs little.
  void DrawText(Point top_left, WStringView text, const TextStyle& style);

  // A picture made by RasterizeText, at its own size.
  void DrawTextImage(Point top_left, const TextImage& image);

  // For the theme's small pictures: decodes on the spot.
  void DrawImage(const Rect& rect, const ImageText& image);

  // For the platform layer's own controls.
  QPainter& painter() { return painter_; }

 private:
  QPainter& painter_;
  const Rect dirty_;
};

}  // namespace ui
