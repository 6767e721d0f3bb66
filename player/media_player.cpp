#include "player/media_player.h"

#include <utility>

namespace player {

std::shared_ptr<MediaPlayer> MediaPlayer::Create(libvlc_instance_t* instance, HWND window) {
  libvlc_media_player_t* handle = libvlc_media_player_new(instance);
  return handle ? std::make_shared<MediaPlayer>(handle, window) : nullptr;
}

MediaPlayer::MediaPlayer(libvlc_media_player_t* handle, HWND window)
    : video_(window),
      handle_(handle, &libvlc_media_player_release),
      events_(std::in_place, handle, window) {
  video_.Connect(handle);
  libvlc_video_set_mouse_input(handle, false);
  libvlc_video_set_key_input(handle, false);
}

MediaPlayer::~MediaPlayer() {
  events_.reset();  // An owner that lets go of its player expects no more news of it.
  libvlc_media_player_stop(handle());
}

void MediaPlayer::SetMedia(Media media) {
  libvlc_media_player_set_media(handle(), media.get());
  video_.SetMedia(std::move(media));
}

void MediaPlayer::Stop() {
  volume_at_stop_ = GetVolume();
  ++stops_running_;
  libvlc_media_player_stop(handle());
  events_->Reset();
  video_.Reset();
  --stops_running_;
}

int MediaPlayer::GetVolume() const {
  // While stopped there is no audio output to ask.
  const int volume = libvlc_audio_get_volume(handle());
  return volume >= 0 ? volume : volume_at_stop_.load();
}

}  // namespace player
