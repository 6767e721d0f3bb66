#pragma once

#include <variant>

#include "platform/kit/geometry.h"

namespace ui {

class VideoFrame;

// How a picture is laid into its window. By default all of it, as large as fits, between black
// bars.
struct VideoView {
  // The middle of the picture, cut to this width to height.
  struct CropRatio {
    double ratio = 1;
  };
  // Or the pixels to cut from each side, or those to keep.
  using Crop = std::variant<Insets, CropRatio, Rect>;

  Crop crop;          // One that would leave nothing is ignored.
  double aspect = 0;  // Of the whole picture; 0 is the frame's own.
  double scale = 0;   // A factor of the picture's size; 0 fits the window.
};

struct VideoPlacement {
  Rect source;  // Inside the frame.
  Rect target;  // Inside the window.

  bool operator==(const VideoPlacement&) const = default;
};

VideoPlacement PlaceVideo(const VideoFrame& frame, const VideoView& view, Size window);

}  // namespace ui
