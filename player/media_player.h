#pragma once

#include <vlc/vlc.h>

#include <atomic>
#include <memory>
#include <optional>

#include "player/event_relay.h"
#include "player/video_output.h"

namespace player {

// One libvlc media player, with its pictures and events bound to a window. Any thread.
class MediaPlayer {
 public:
  // Null when libvlc cannot make one.
  static std::shared_ptr<MediaPlayer> Create(libvlc_instance_t* instance, HWND window);

  // Takes over `handle`.
  MediaPlayer(libvlc_media_player_t* handle, HWND window);
  ~MediaPlayer();

  libvlc_media_player_t* handle() const { return handle_.get(); }
  VideoOutput& video() { return video_; }

  void SetMedia(Media media);

  // Returns once libvlc's threads have ended.
  void Stop();
  bool IsStopping() const { return stops_running_ > 0; }

  int GetVolume() const;

 private:
  VideoOutput video_;  // First, because libvlc's output thread uses it until the player is gone.
  std::unique_ptr<libvlc_media_player_t, decltype(&libvlc_media_player_release)> handle_;
  std::optional<EventRelay> events_;
  std::atomic<int> stops_running_ = 0;
  std::atomic<int> volume_at_stop_ = 0;
};

}  // namespace player
