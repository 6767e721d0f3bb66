#include <algorithm>

#include "platform/kit/video_surface.h"
#include "tests/platform/kit/core/kit_test.h"

namespace ui {
namespace {

using VideoSurfaceTest = KitTest;

// A frame that shows the picture before it again is painted but not counted; one that does not say
// which picture it shows counts every time.
TEST_F(VideoSurfaceTest, CountsEachPictureOnceAsItIsPainted) {
  TestWindow* window = Open("<VBox/>");
  VideoSurface surface(window->GetHWND());
  const auto paint = [&](std::int64_t time, std::uint8_t luma) {
    std::unique_ptr<VideoFrame> frame = surface.NewFrame(64, 36);
    std::fill_n(frame->plane(0), frame->pitch(0) * VideoFrame::Rows(36, 0), luma);
    for (const int plane : {1, 2}) {
      std::fill_n(frame->plane(plane), frame->pitch(plane) * VideoFrame::Rows(36, plane), 128);
    }
    frame->set_picture_time(time);
    const Color before = test::PixelAt(window->GetHWND(), {200, 150});
    const std::uint64_t counted = VideoSurface::FramesPainted();
    surface.Present(std::move(frame));
    EXPECT_TRUE(test::WaitFor([&] {
      return test::PixelAt(window->GetHWND(), {200, 150}) != before;
    }));
    return VideoSurface::FramesPainted() - counted;
  };
  EXPECT_EQ(paint(40'000, 60), 1u);
  EXPECT_EQ(paint(40'000, 120), 0u);
  EXPECT_EQ(paint(73'333, 180), 1u);
  EXPECT_EQ(paint(0, 60), 1u);
  EXPECT_EQ(paint(0, 120), 1u);
}

}  // namespace
}  // namespace ui
