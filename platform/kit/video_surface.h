#pragma once

#include <cstdint>
#include <memory>

#include "platform/kit/message.h"
#include "platform/kit/video_frame.h"
#include "platform/kit/video_view.h"

// Sent to a window when it gets a picture where it had none.
inline constexpr UINT WM_VIDEO_APPEARED = 0x0400;

namespace ui {

// Shows video in a window, above its controls and below its child windows and pop-ups. Any thread.
//
// Frames arrive at their own size and are scaled and converted when they are painted: the picture
// is sharp at every window size, also while paused, and a hidden window costs nothing. Neither
// side waits for the other; a frame that was not painted in time is replaced by the next.
class VideoSurface {
 public:
  // The window need not outlive the surface.
  explicit VideoSurface(HWND window);
  VideoSurface(const VideoSurface&) = delete;
  VideoSurface& operator=(const VideoSurface&) = delete;
  ~VideoSurface();

  // A frame to fill, recycled where possible.
  std::unique_ptr<VideoFrame> NewFrame(int width, int height);
  // A frame that borrows its planes is let go as soon as a newer one replaces it.
  void Present(std::unique_ptr<VideoFrame> frame);

  // Removes the picture and frees the frames.
  void Clear();

  VideoView GetView() const;
  void SetView(const VideoView& view);

  // How many pictures all surfaces together have painted, each counted once: a frame that repeats
  // the picture before it, as the decoder's side sends while it waits, is not counted again.
  static std::uint64_t FramesPainted();

 private:
  class Screen;

  std::shared_ptr<Screen> screen_;
};

}  // namespace ui
