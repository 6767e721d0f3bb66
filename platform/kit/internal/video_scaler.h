#pragma once

#include <optional>

#include "platform/kit/video_frame.h"
#include "platform/kit/video_view.h"

class QImage;

namespace ui {

// Scales frames and turns them into screen colours.
class VideoScaler {
 public:
  // `image` has 32-bit pixels and contains the placement's target; the rest of it is left alone.
  void Draw(const VideoFrame& frame, const VideoPlacement& placement, QImage& image);

 private:
  // Scaling comes first, because the planes are well under half the bytes of the colours.
  std::optional<VideoFrame> scaled_;
};

}  // namespace ui
