/*
 * Paints a small shadow patch once, in the constructor, and stretches its edges to the widget's
 * size at each paint.
 */
#include "platform/kit/internal/shadow.h"

#include <QPainter>
#include <cmath>

namespace ui {
namespace {

constexpr int kReach = 20;
constexpr int kDarkestAlpha = 90;

}  // namespace

// For a radius of 8 a corner is 28 and the patch 57 pixels wide.
Shadow::Shadow(int corner_radius)
    : corner_(kReach + corner_radius),
      patch_(2 * corner_ + 1, 2 * corner_ + 1, QImage::Format_ARGB32_Premultiplied) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  for (int y = 0; y < patch_.height(); ++y) {
    for (int x = 0; x < patch_.width(); ++x) {
      const double outside = std::hypot(x - corner_, y - corner_) - corner_radius;
      // Fades from the rounded edge to nothing at kReach: 10 pixels out, 0.5 to the power of 2.5
      // leaves about 0.18, an alpha of 15.
      const double strength = outside <= 0 ? 0 : std::pow(std::max(0.0, 1 - outside / kReach), 2.5);
      patch_.setPixel(x, y, qRgba(0, 0, 0, kDarkestAlpha * strength));
    }
  }
}

void Shadow::Surround(const QRect& popup) {
  setGeometry(popup.adjusted(-kReach, -kReach, kReach, kReach));
}

void Shadow::paintEvent(QPaintEvent*) {
  const auto band = [this](int index, int length) {
    // Corners shrink to half of a short widget: a length of 40 with corners of 28 is cut at 20.
    const int cuts[] = {0, std::min(corner_, length / 2), length - std::min(corner_, length / 2),
                        length};
    return std::pair(cuts[index], cuts[index + 1] - cuts[index]);
  };
  const auto cell = [&](int column, int row, QSize size) {
    const auto [x, width] = band(column, size.width());
    const auto [y, height] = band(row, size.height());
    return QRect(x, y, width, height);
  };
  QPainter painter(this);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // The middle is left out, as the pop-up lies over it.
      if (row != 1 || column != 1)
        painter.drawImage(cell(column, row, size()), patch_, cell(column, row, patch_.size()));
    }
  }
}

}  // namespace ui
