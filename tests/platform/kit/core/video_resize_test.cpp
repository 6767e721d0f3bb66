#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/kit/internal/video_scaler.h"
#include "platform/kit/video_frame.h"

namespace ui {
namespace {

// Where target pixel `index` has its centre among the source pixels, which also have theirs at
// their middle.
double SourceCentre(int index, int source, int target) {
  return std::clamp((index + 0.5) * source / target - 0.5, 0.0, source - 1.0);
}

// The two nearest source pixels, mixed by distance, without rounding.
double Expected(const VideoFrame& frame, int x, int y, Size source, Size target) {
  const double sx = SourceCentre(x, source.width, target.width);
  const double sy = SourceCentre(y, source.height, target.height);
  const int x0 = static_cast<int>(sx);
  const int y0 = static_cast<int>(sy);
  const int x1 = std::min(x0 + 1, source.width - 1);
  const int y1 = std::min(y0 + 1, source.height - 1);
  const auto at = [&](int px, int py) { return frame.plane(0)[py * frame.pitch(0) + px]; };
  const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * (sx - x0);
  const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * (sx - x0);
  return top + (bottom - top) * (sy - y0);
}

// Noise is the hardest case for the mixing, and shows any pixel taken from the wrong place.
TEST(PlaneResizer, MixesTheNearestTwoPixelsEachWayAtEverySize) {
  struct Case {
    Size source;
    Size target;
  };
  const Case cases[] = {
      {{1920, 1080}, {1280, 720}},  // 1080p in a window of 720 lines
      {{1920, 1080}, {1920, 1080}},
      {{1280, 720}, {960, 540}},
      {{1280, 720}, {1920, 1080}},  // and full screen
      {{1280, 720}, {2560, 1440}},  // at scale 2
      {{640, 360}, {320, 180}},     // the smallest that may
      {{641, 361}, {321, 181}},
      {{37, 19}, {23, 10}},  // not a whole group wide
      {{2, 2}, {3, 4}},
  };
  std::mt19937 random(7);
  for (const auto& [source, target] : cases) {
    SCOPED_TRACE(testing::Message() << source.width << "x" << source.height << " to "
                                    << target.width << "x" << target.height);
    VideoFrame frame(source.width, source.height);
    for (int y = 0; y < source.height; ++y) {
      for (int x = 0; x < source.width; ++x) {
        frame.plane(0)[y * frame.pitch(0) + x] = static_cast<std::uint8_t>(random());
      }
    }
    VideoFrame resized(target.width, target.height);
    ASSERT_TRUE(PlaneResizer::CanResize(source, target));
    PlaneResizer resizer;
    ASSERT_TRUE(resizer.Resize(frame.plane(0), frame.pitch(0), source, resized.plane(0),
                               resized.pitch(0), target));

    double worst = 0;
    for (int y = 0; y < target.height; ++y) {
      for (int x = 0; x < target.width; ++x) {
        const double error = std::abs(resized.plane(0)[y * resized.pitch(0) + x] -
                                      Expected(frame, x, y, source, target));
        worst = std::max(worst, error);
      }
    }
    // The weights have six bits across and eight down.
    EXPECT_LE(worst, 3.5);
  }
}

TEST(PlaneResizer, LeavesLessThanHalfToAWiderFilter) {
  EXPECT_FALSE(PlaneResizer::CanResize({1920, 1080}, {959, 720}));
  EXPECT_FALSE(PlaneResizer::CanResize({1920, 1080}, {1280, 539}));
  EXPECT_FALSE(PlaneResizer::CanResize({1920, 1080}, {0, 0}));
  PlaneResizer resizer;
  VideoFrame frame(64, 64);
  EXPECT_FALSE(resizer.Resize(frame.plane(0), frame.pitch(0), {64, 64}, frame.plane(0),
                              frame.pitch(0), {16, 16}));
}

}  // namespace
}  // namespace ui
