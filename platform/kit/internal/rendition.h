#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/kit/internal/image_recipe.h"

class QSvgRenderer;

namespace ui {

// A picture file as it was when its header was read.
struct PictureFile {
  // Empty when it is missing or no picture.
  static std::optional<PictureFile> Probe(const std::string& path);

  friend bool operator==(const PictureFile&, const PictureFile&) = default;

  std::string path;
  std::uint64_t stamp = 0;  // Changes when the file is rewritten.
  Size size;
  bool is_drawing = false;
  bool is_animated = false;
};

// A picture exactly as it is put on screen: cropped, scaled, tinted and rounded. Any thread.
struct Rendition {
  QByteArray Key() const;

  // Null when the file cannot be decoded.
  QImage Render() const;
  QImage RenderDrawing(QSvgRenderer& drawing) const;
  QImage RenderFrame(const QImage& frame) const;

  PictureFile file;
  Rect source;
  Size size;
  double scale = 1;
  Insets corner;
  std::optional<Color> tint;
  bool smooth = true;
  int radius = 0;
};

// Clears what lies outside a rounded rectangle, with smooth edges.
void CutCorners(QPainter& painter, const QRectF& rect, double radius);

}  // namespace ui
