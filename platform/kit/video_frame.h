#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

// A picture as decoders make it: 8-bit limited-range Y, U and V planes, U and V at half the size.
// The colours are taken as BT.709 above standard definition and as BT.601 otherwise.
class VideoFrame {
 public:
  static constexpr int kPlanes = 3;

  template <typename T>
  using PerPlane = std::array<T, kPlanes>;

  // The pixels are not initialised.
  VideoFrame(int width, int height);
  // Shows planes that belong to someone else, such as a decoder, without copying them. `release`
  // is called once the frame is gone, on whichever thread lets it go.
  VideoFrame(int width, int height, PerPlane<const std::uint8_t*> planes, PerPlane<int> pitches,
             std::function<void()> release);
  VideoFrame(const VideoFrame&) = delete;
  VideoFrame& operator=(const VideoFrame&) = delete;
  ~VideoFrame();

  // The bytes from one row of a plane to the next, and the number of its rows, in frames that own
  // their pixels.
  static int Pitch(int width, int plane);
  static int Rows(int height, int plane);

  int width() const { return width_; }
  int height() const { return height_; }
  int pitch(int plane) const { return pitches_[plane]; }
  // Only a frame that owns its pixels can be written to and used again.
  bool owns_pixels() const { return pixels_ != nullptr; }
  std::uint8_t* plane(int plane) {
    return owns_pixels() ? const_cast<std::uint8_t*>(planes_[plane]) : nullptr;
  }
  const std::uint8_t* plane(int plane) const { return planes_[plane]; }

  // Width to height as it should be seen; pixels need not be square.
  double aspect() const { return aspect_; }
  void set_aspect(double aspect) { aspect_ = aspect; }

  // When the decoder meant the picture to be seen, in microseconds of its own clock; 0 where it did
  // not say. A frame with the time of the frame before it shows the same picture again.
  std::int64_t picture_time() const { return picture_time_; }
  void set_picture_time(std::int64_t time) { picture_time_ = time; }

 private:
  std::size_t Offset(int plane) const;

  int width_;
  int height_;
  double aspect_;
  std::int64_t picture_time_ = 0;
  std::unique_ptr<std::uint8_t[]> pixels_;
  PerPlane<const std::uint8_t*> planes_;
  PerPlane<int> pitches_;
  std::function<void()> release_;
};

}  // namespace ui
