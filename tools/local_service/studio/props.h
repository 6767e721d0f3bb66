#pragma once

// The things that scenes are furnished with. What stands is placed by its foot.

#include "tools/local_service/studio/canvas.h"

namespace local_service::studio {

inline const QColor kLamplight(0xffc670);

void Sky(Canvas& canvas, double horizon);
void Stars(Canvas& canvas, double density, double horizon);
void Sun(Canvas& canvas, QPointF centre, double radius);
void Moon(Canvas& canvas, QPointF centre, double radius);
void Birds(Canvas& canvas, QPointF centre, int count);

// Land from the palest, at `distance` 1, to the darkest, at 0.
QColor LandColor(const Canvas& canvas, double distance);

// A range of peaks up to `height` above `base`, which fades into mist at its foot.
void Peaks(Canvas& canvas, double base, double height, double distance);

// A dark hill in front, whose top is at `top`.
void Knoll(Canvas& canvas, QPointF top, double spread);

void Figure(Canvas& canvas, QPointF foot, double height);
void Pine(Canvas& canvas, QPointF foot, double height, const QColor& color);
void Pagoda(Canvas& canvas, QPointF foot, double width, int floors, const QColor& color);

// A row of towers across the canvas, the tallest near the focus.
void Towers(Canvas& canvas, double ground, double height, double distance);

}  // namespace local_service::studio
