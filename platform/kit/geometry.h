#pragma once

#include <algorithm>

// Every length in the kit is in logical pixels; the kit scales for the screen.
namespace ui {

struct Point {
  int x = 0;
  int y = 0;

  friend bool operator==(Point, Point) = default;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  Point operator-() const { return {-x, -y}; }
};

struct Size {
  int width = 0;
  int height = 0;

  friend bool operator==(Size, Size) = default;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Distances from the four edges: a margin, a padding or a border.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  friend bool operator==(const Insets&, const Insets&) = default;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

// The right and bottom edges lie outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Rect At(Point origin, Size size) {
    return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
  }

  friend bool operator==(const Rect&, const Rect&) = default;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Size GetSize() const { return {Width(), Height()}; }
  Point TopLeft() const { return {left, top}; }
  Point Center() const { return {left + Width() / 2, top + Height() / 2}; }
  bool IsEmpty() const { return GetSize().IsEmpty(); }

  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool Contains(const Rect& r) const {
    return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
  }
  bool Intersects(const Rect& r) const { return !Intersected(r).IsEmpty(); }

  Rect Moved(Point by) const { return At(TopLeft() + by, GetSize()); }
  Rect Deflated(const Insets& by) const {
    return {left + by.left, top + by.top, right - by.right, bottom - by.bottom};
  }
  Rect Intersected(const Rect& r) const {
    return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right),
            std::min(bottom, r.bottom)};
  }
  // The smallest rectangle around both; an empty one adds nothing.
  Rect United(const Rect& r) const {
    if (r.IsEmpty()) return *this;
    if (IsEmpty()) return r;
    return {std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
            std::max(bottom, r.bottom)};
  }
};

// Left or top, centre, right or bottom.
enum class Align { kStart, kCenter, kEnd };

// How far from the start of `room` something of `length` begins.
inline int AlignedOffset(Align align, int room, int length) {
  if (align == Align::kStart) return 0;
  return align == Align::kCenter ? (room - length) / 2 : room - length;
}

inline Rect AlignedRect(const Rect& area, Size size, Align horizontal, Align vertical) {
  return Rect::At({area.left + AlignedOffset(horizontal, area.Width(), size.width),
                   area.top + AlignedOffset(vertical, area.Height(), size.height)},
                  size);
}

}  // namespace ui
