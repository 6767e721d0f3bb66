#pragma once

#include <vlc/vlc.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/kit/video_surface.h"

namespace player {

using Media = std::shared_ptr<libvlc_media_t>;

// Carries a media player's pictures, with the subtitles blended in, from libvlc's output thread to
// a window. It must outlive the playing. Any thread.
class VideoOutput {
 public:
  explicit VideoOutput(HWND window) : surface_(window) {}

  void Connect(libvlc_media_player_t* player);

  // The medium whose tracks describe the pictures to come.
  void SetMedia(Media media);
  Media GetMedia() const;

  // After a stop: removes the picture.
  void Reset();

  bool HasAppeared() const { return appeared_; }
  // Whether the pictures on show came without a copy, as they do unless libvlc must convert them.
  bool IsDirect() const { return direct_; }
  ui::VideoSurface& surface() { return surface_; }

  // The display module of our own, beside libvlc's plugins, hands the decoder's pictures over
  // without copying them. It takes a player over only when these are its vmem callbacks.
  static VideoOutput* FromCallbacks(void* lock, void* opaque);
  // On libvlc's output thread, in place of the callbacks.
  void BeginPictures() {
    direct_ = true;
    appeared_ = true;
  }
  void ShowPicture(std::unique_ptr<ui::VideoFrame> frame) { surface_.Present(std::move(frame)); }

 private:
  class Stream;

  static unsigned OnFormat(void** opaque, char* chroma, unsigned* width, unsigned* height,
                           unsigned* pitches, unsigned* rows);

  ui::VideoSurface surface_;
  std::atomic<bool> appeared_ = false;
  std::atomic<bool> direct_ = false;
  mutable std::mutex mutex_;
  Media media_;  // Guarded by mutex_.
};

}  // namespace player
