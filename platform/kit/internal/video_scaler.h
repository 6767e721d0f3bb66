#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/kit/video_frame.h"
#include "platform/kit/video_view.h"

class QImage;

namespace ui {

// Eight target pixels of a row, which come from sixteen bytes of the source row.
struct ResizeGroup {
  int first = 0;                       // The source column of the sixteen bytes' first.
  std::array<std::uint8_t, 16> pairs;  // For each target pixel, the offsets of its two sources.
  std::array<std::uint8_t, 16> weights;
};

// Mixes the two source pixels nearest to each target pixel's centre, which is how pictures are
// resized down to half their size and up. libyuv's filter of that kind looks up its source pixels
// one by one, which for a 1080p picture costs more than decoding it; this one plans the columns
// once for a size, and then resizes eight pixels with a few vector instructions.
class PlaneResizer {
 public:
  // Whether this computer and these sizes allow it. Smaller than half needs a wider filter.
  static bool CanResize(Size source, Size target);

  // False, having done nothing, where CanResize would be false. It keeps its plan for the widths
  // of its last call. The target's pitch must leave room for whole groups of eight.
  bool Resize(const std::uint8_t* source, int source_pitch, Size source_size, std::uint8_t* target,
              int target_pitch, Size target_size);

 private:
  void PlanColumns(int source, int target);

  int planned_source_ = -1;
  int planned_target_ = -1;
  std::vector<ResizeGroup> groups_;
  std::vector<std::uint8_t> row_;  // One source row mixed from two.
};

// Scales frames and turns them into screen colours.
class VideoScaler {
 public:
  // `image` has 32-bit pixels and contains the placement's target; the rest of it is left alone.
  void Draw(const VideoFrame& frame, const VideoPlacement& placement, QImage& image);

 private:
  // Scaling comes first, because the planes are well under half the bytes of the colours.
  std::optional<VideoFrame> scaled_;
  std::array<PlaneResizer, VideoFrame::kPlanes> resizers_;
};

}  // namespace ui
