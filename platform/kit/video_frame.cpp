/*
 * Lays out the three planes of a picture, either one after another in a block that the frame owns
 * or over memory lent by someone else. Owned planes get padded rows, while lent ones keep the
 * pitches they came with.
 */
#include "platform/kit/video_frame.h"

#include <utility>

namespace ui {
namespace {

// Vector code writes whole registers, also at the end of a row.
constexpr int kRowAlignment = 64;

// Rounds up, so an odd edge keeps its chroma sample: 5 gives 3.
int PlaneExtent(int extent, int plane) {
  return plane == 0 ? extent : (extent + 1) / 2;
}

}  // namespace

VideoFrame::VideoFrame(int width, int height)
    : width_(width), height_(height), aspect_(static_cast<double>(width) / height) {
  for (int plane = 0; plane < kPlanes; ++plane) pitches_[plane] = Pitch(width, plane);
  // Offset reads pitches_, filled just above; for kPlanes it gives the total size.
  pixels_ = std::make_unique_for_overwrite<std::uint8_t[]>(Offset(kPlanes));
  for (int plane = 0; plane < kPlanes; ++plane) planes_[plane] = pixels_.get() + Offset(plane);
}

VideoFrame::VideoFrame(int width, int height, PerPlane<const std::uint8_t*> planes,
                       PerPlane<int> pitches, std::function<void()> release)
    : width_(width),
      height_(height),
      aspect_(static_cast<double>(width) / height),
      planes_(planes),
      pitches_(pitches),
      release_(std::move(release)) {}

VideoFrame::~VideoFrame() {
  if (release_) release_();
}

int VideoFrame::Pitch(int width, int plane) {
  // A width of 854 gives 896 for Y and 448 for U and V.
  return (PlaneExtent(width, plane) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

int VideoFrame::Rows(int height, int plane) {
  return PlaneExtent(height, plane);
}

std::size_t VideoFrame::Offset(int plane) const {
  std::size_t offset = 0;
  for (int before = 0; before < plane; ++before) {
    offset += static_cast<std::size_t>(pitch(before)) * Rows(height_, before);
  }
  return offset;
}

}  // namespace ui
