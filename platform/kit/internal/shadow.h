#pragma once

#include <QImage>
#include <QWidget>

namespace ui {

// The soft shadow around a pop-up: a sibling widget that lies just beneath it.
class Shadow : public QWidget {
 public:
  explicit Shadow(int corner_radius);

  void Surround(const QRect& popup);

 private:
  void paintEvent(QPaintEvent* event) override;

  const int corner_;  // The side of a corner of `patch_`.
  QImage patch_;      // Four corners around a cross one pixel wide.
};

}  // namespace ui
