#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ui {

// A picture as decoders make it: 8-bit limited-range Y, U and V planes, U and V at half the size.
// The colours are taken as BT.709 above standard definition and as BT.601 otherwise.
class VideoFrame {
 public:
  static constexpr int kPlanes = 3;

  // The pixels are not initialised.
  VideoFrame(int width, int height);

  // The bytes from one row of a plane to the next, and the number of its rows.
  static int Pitch(int width, int plane);
  static int Rows(int height, int plane);

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch(int plane) const { return Pitch(width_, plane); }
  std::uint8_t* plane(int plane) { return pixels_.get() + Offset(plane); }
  const std::uint8_t* plane(int plane) const { return pixels_.get() + Offset(plane); }

  // Width to height as it should be seen; pixels need not be square.
  double aspect() const { return aspect_; }
  void set_aspect(double aspect) { aspect_ = aspect; }

 private:
  std::size_t Offset(int plane) const;

  int width_;
  int height_;
  double aspect_;
  std::unique_ptr<std::uint8_t[]> pixels_;
};

}  // namespace ui
