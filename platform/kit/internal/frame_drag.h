#pragma once

#include <QPoint>

#include "platform/kit/message.h"

namespace ui {

// Moves or resizes a window while the button is held. The desktop does it for a native surface,
// if it can.
class FrameDrag {
 public:
  FrameDrag(HWND window, HitCode hit, QPoint pointer);

  // False once the desktop has taken over, after which no release will come.
  bool MoveTo(QPoint pointer);

 private:
  const HWND window_;
  const Qt::Edges edges_;  // None to move.
  const QPoint start_pointer_;
  const Rect start_rect_;
  bool started_ = false;
};

Qt::Edges EdgesOf(HitCode hit);
HitCode HitCodeOf(Qt::Edges edges);

}  // namespace ui
