/*
 * Converts geometry, text and colours between the kit's types and Qt's, without scaling.
 */
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"
#include "platform/kit/theme.h"

namespace ui {

inline QPoint ToQt(Point point) {
  return {point.x, point.y};
}
inline QSize ToQt(Size size) {
  return {size.width, size.height};
}
// Built from width and height, since QRect::right() is one less than left plus width.
inline QRect ToQt(const Rect& rect) {
  return {rect.left, rect.top, rect.Width(), rect.Height()};
}
// Copies the characters, so the result may outlive the view.
inline QString ToQt(WStringView text) {
  return QStringView(text.data(), text.size()).toString();
}
// Keeps the alpha, which QColor's constructor from a QRgb ignores.
inline QColor ToQColor(Color color) {
  return QColor::fromRgba(color);
}

inline Point FromQt(QPoint point) {
  return {point.x(), point.y()};
}
inline Size FromQt(QSize size) {
  return {size.width(), size.height()};
}
inline Rect FromQt(const QRect& rect) {
  return Rect::At(FromQt(rect.topLeft()), FromQt(rect.size()));
}

}  // namespace ui
