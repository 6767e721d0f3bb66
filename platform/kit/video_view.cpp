/*
 * Works out which part of a frame is shown and where it lands in the window. The crop is settled
 * first, in frame pixels, then a scale for each axis. From these come two centred rectangles,
 * limited to the crop and to the window.
 */
#include "platform/kit/video_view.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/video_frame.h"

namespace ui {
namespace {

// At least one pixel, and no more than `limit`.
int Pixels(double extent, int limit) {
  // The floor of 1 is applied last, so it wins even over a limit of 0.
  return static_cast<int>(std::lround(std::max(1.0, std::min<double>(extent, limit))));
}

Rect Middle(const Rect& outer, double width, double height) {
  return AlignedRect(outer, {Pixels(width, outer.Width()), Pixels(height, outer.Height())},
                     Align::kCenter, Align::kCenter);
}

struct Cropper {
  Rect operator()(VideoView::CropRatio crop) const {
    // One side may come out too long and is capped: 4:3 from 1920x1080 at 16:9 asks for 1440x1440
    // and gets 1440x1080.
    return Middle(whole, whole.Width() * crop.ratio / aspect, whole.Height() * aspect / crop.ratio);
  }

  Rect operator()(const Insets& borders) const { return (*this)(whole.Deflated(borders)); }

  Rect operator()(const Rect& kept) const {
    return kept.Intersects(whole) ? kept.Intersected(whole) : whole;
  }

  Rect whole;
  double aspect;
};

}  // namespace

VideoPlacement PlaceVideo(const VideoFrame& frame, const VideoView& view, Size window) {
  if (window.IsEmpty()) return {};

  const double aspect = view.aspect > 0 ? view.aspect : frame.aspect();
  const Rect crop = std::visit(Cropper{{0, 0, frame.width(), frame.height()}, aspect}, view.crop);

  // The width of a frame pixel against its height: 720x576 at 16:9 gives 1.42, so it fills
  // 1280x720 with scale_y 1.25 and scale_x 1.78.
  const double pixel_aspect = aspect * frame.height() / frame.width();
  const double fit = std::min(window.width / (crop.Width() * pixel_aspect),
                              static_cast<double>(window.height) / crop.Height());
  const double scale_y = view.scale > 0 ? view.scale : fit;
  const double scale_x = scale_y * pixel_aspect;

  // What an enlarged picture loses beyond the window is not scaled at all.
  return {.source = Middle(crop, window.width / scale_x, window.height / scale_y),
          .target = Middle(Rect::At({}, window), crop.Width() * scale_x, crop.Height() * scale_y)};
}

}  // namespace ui
