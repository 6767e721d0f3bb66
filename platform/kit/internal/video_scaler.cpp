#include "platform/kit/internal/video_scaler.h"

#include <libyuv/convert_argb.h>
#include <libyuv/scale.h>

#include <QImage>
#include <array>

namespace ui {
namespace {

constexpr Size kStandardDefinition{1024, 576};
constexpr int kBytesPerPixel = 4;

// Where each plane of a part of a frame begins.
std::array<const std::uint8_t*, VideoFrame::kPlanes> PlanesAt(const VideoFrame& frame, Point at) {
  // Four pixels share a colour sample.
  const Point half{at.x / 2, at.y / 2};
  return {frame.plane(0) + half.y * 2 * frame.pitch(0) + half.x * 2,
          frame.plane(1) + half.y * frame.pitch(1) + half.x,
          frame.plane(2) + half.y * frame.pitch(2) + half.x};
}

const libyuv::YuvConstants* ColourMatrix(const VideoFrame& frame) {
  const bool high_definition =
      frame.width() > kStandardDefinition.width || frame.height() > kStandardDefinition.height;
  return high_definition ? &libyuv::kYuvH709Constants : &libyuv::kYuvI601Constants;
}

}  // namespace

void VideoScaler::Draw(const VideoFrame& frame, const VideoPlacement& placement, QImage& image) {
  const auto& [source, target] = placement;
  const VideoFrame* sized = &frame;
  auto planes = PlanesAt(frame, source.TopLeft());

  if (source.GetSize() != target.GetSize()) {
    if (!scaled_ || Size{scaled_->width(), scaled_->height()} != target.GetSize()) {
      scaled_.emplace(target.Width(), target.Height());
    }
    libyuv::I420Scale(planes[0], frame.pitch(0), planes[1], frame.pitch(1), planes[2],
                      frame.pitch(2), source.Width(), source.Height(), scaled_->plane(0),
                      scaled_->pitch(0), scaled_->plane(1), scaled_->pitch(1), scaled_->plane(2),
                      scaled_->pitch(2), target.Width(), target.Height(), libyuv::kFilterBox);
    sized = &*scaled_;
    planes = PlanesAt(*sized, {});
  }

  libyuv::I420ToARGBMatrix(
      planes[0], sized->pitch(0), planes[1], sized->pitch(1), planes[2], sized->pitch(2),
      image.scanLine(target.top) + target.left * kBytesPerPixel,
      static_cast<int>(image.bytesPerLine()), ColourMatrix(frame), target.Width(), target.Height());
}

}  // namespace ui
