/*
 * Paints rectangles, text and pictures through a QPainter that it only refers to. Text takes the
 * longest path: DrawText builds a key from what shapes the bitmap, asks ImageCache for it, and on
 * a miss renders and inserts it. Rectangles that would not be visible are dropped before they
 * reach the painter.
 */
#include "platform/kit/canvas.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/kit/internal/image.h"
#include "platform/kit/internal/image_cache.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/internal/text_block.h"
#include "platform/kit/internal/theme_store.h"
#include "platform/kit/text_metrics.h"

namespace ui {
namespace {

bool IsTransparent(Color color) {
  return color >> 24 == 0;
}

void DrawRounded(QPainter& painter, const QRectF& rect, double radius, const QPen& pen,
                 const QBrush& brush) {
  // A corner can take at most half the shorter side: radius 20 on 30 by 16 becomes 8. StrokeRect
  // may pass a negative radius, which becomes 0.
  radius = std::max(0.0, std::min({radius, rect.width() / 2, rect.height() / 2}));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(pen);
  painter.setBrush(brush);
  painter.drawRoundedRect(rect, radius, radius);
  // Later calls share the painter, so neither the brush nor antialiasing may linger.
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing, false);
}

// The zero byte ends the font name and the numbers fill a fixed 32 bytes, so the text after them
// cannot be mistaken for either. Scale counts in thousandths: 1.25 gives 1250.
QByteArray KeyOf(WStringView text, const TextStyle& style, double scale) {
  const std::int64_t numbers[] = {style.color, style.outline_color, style.outline_width,
                                  qRound(scale * 1000)};
  return QByteArray(style.font.data(), style.font.size())
      .append('\0')
      .append(reinterpret_cast<const char*>(numbers), sizeof numbers)
      .append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// With room for the outline on every side.
QImage RenderText(WStringView text, const TextStyle& style, double scale) {
  const Size size = MeasureText(text, style.font);
  const int rim = style.outline_width;
  // In device pixels: text of 40 by 20 with an outline of 1 needs 84 by 44 at scale 2. The ratio
  // set below lets the painter go on in unscaled units.
  QImage image(QSize(size.width + 2 * rim, size.height + 2 * rim) * scale,
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (rim > 0 && !IsTransparent(style.outline_color)) {
    const Font& font = ThemeStore::Get().GetFont(style.font);
    QPainterPath letters;
    letters.addText(rim, rim + BaselineOf(font.size, font.line_height), font.font, ToQt(text));
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the letters' edge, so a doubled width leaves one rim outside. The text
    // drawn next covers the inner half.
    painter.strokePath(letters, QPen(ToQColor(style.outline_color), 2 * rim, Qt::SolidLine,
                                     Qt::RoundCap, Qt::RoundJoin));
  }
  TextBlock(text, {.font = std::string(style.font)})
      .Draw(painter, Rect::At({rim, rim}, size), Align::kStart, Align::kStart, style.color);
  return image;
}

}  // namespace

void Canvas::FillRect(const Rect& rect, Color color, int radius) {
  if (IsTransparent(color) || rect.IsEmpty()) return;
  if (radius > 0) {
    DrawRounded(painter_, ToQt(rect), radius, Qt::NoPen, ToQColor(color));
  } else {
    painter_.fillRect(ToQt(rect), ToQColor(color));
  }
}

void Canvas::StrokeRect(const Rect& rect, Color color, int width, int radius) {
  if (IsTransparent(color) || rect.IsEmpty() || width <= 0) return;
  const double half = width / 2.0;
  // Inset by half the width, as the pen is centred on its path: width 2 on a span of 0 to 100 runs
  // from 1 to 99 and inks 0 to 100.
  DrawRounded(painter_, QRectF(ToQt(rect)).adjusted(half, half, -half, -half), radius - half,
              QPen(ToQColor(color), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin),
              Qt::NoBrush);
}

void Canvas::DrawText(Point top_left, WStringView text, const TextStyle& style) {
  const double scale = painter_.device()->devicePixelRatio();
  const QByteArray key = KeyOf(text, style, scale);
  QImage image = ImageCache::Get().Find(key);
  if (image.isNull()) {
    image = RenderText(text, style, scale);
    ImageCache::Get().Insert(key, image);
  }
  // The bitmap starts with the rim, so it is moved back by that much for the letters to begin at
  // top_left.
  painter_.drawImage(ToQt(top_left - Point{style.outline_width, style.outline_width}), image);
}

void Canvas::DrawTextImage(Point top_left, const TextImage& image) {
  if (image.IsNull() || !dirty_.Intersects(Rect::At(top_left, image.size()))) return;
  painter_.drawImage(ToQt(top_left), *image.image_);
}

void Canvas::DrawImage(const Rect& rect, const ImageText& text) {
  if (text.str().empty()) return;
  Image image(nullptr);
  image.Set(text.str());
  image.Draw(*this, rect);
}

}  // namespace ui
