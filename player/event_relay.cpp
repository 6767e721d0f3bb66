#include "player/event_relay.h"

#include <glog/logging.h>

#include "platform/kit/message.h"
#include "player/player_messages.h"

namespace player {
namespace {

constexpr libvlc_event_type_t kEvents[] = {
    libvlc_MediaPlayerPlaying,          libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerLengthChanged,    libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerESAdded,
    libvlc_MediaPlayerStopped,          libvlc_MediaPlayerAudioVolume,
};

void PostState(HWND window, PlayerState state) {
  ui::PostMessage(window, WM_PLAYER_STATE_CHANGED, 0, state);
}

}  // namespace

EventRelay::EventRelay(libvlc_media_player_t* player, HWND window)
    : events_(libvlc_media_player_event_manager(player)), window_(window) {
  AttatchEvents();
}

EventRelay::~EventRelay() {
  DetatchEvents();
}

void EventRelay::AttatchEvents() {
  // Fails only for lack of memory, and libvlc would abort at the detach anyway.
  for (const auto type : kEvents)
    CHECK_EQ(libvlc_event_attach(events_, type, &EventCallback, this), 0);
}

void EventRelay::DetatchEvents() {
  for (const auto type : kEvents) libvlc_event_detach(events_, type, &EventCallback, this);
}

void EventRelay::EventCallback(const libvlc_event_t* event, void* relay) {
  static_cast<EventRelay*>(relay)->OnEvent(*event);
}

// Calls nothing in libvlc: a stop holds the player's lock while it waits for this very thread.
void EventRelay::OnEvent(const libvlc_event_t& event) {
  switch (event.type) {
    case libvlc_MediaPlayerLengthChanged:
      length_ = static_cast<std::int32_t>(event.u.media_player_length_changed.new_length);
      break;
    case libvlc_MediaPlayerTimeChanged:
      ui::PostMessage(window_, WM_PLAYER_TIME_CHANGED,
                      static_cast<std::int32_t>(event.u.media_player_time_changed.new_time),
                      length_);
      break;
    case libvlc_MediaPlayerAudioVolume:
      OnVolume(event.u.media_player_audio_volume.volume);
      break;
    case libvlc_MediaPlayerESAdded:
      if (const auto& track = event.u.media_player_es_changed;
          track.i_type == libvlc_track_text && track.i_id >= 0) {
        PostState(window_, PlayerState_SubtitleChanged);
      }
      break;
    case libvlc_MediaPlayerPlaying:
      PostState(window_, PlayerState_Playing);
      break;
    case libvlc_MediaPlayerEndReached:
      PostState(window_, PlayerState_End);
      break;
    case libvlc_MediaPlayerEncounteredError:
      PostState(window_, PlayerState_EncounteredError);
      break;
    case libvlc_MediaPlayerStopped:
      PostState(window_, PlayerState_Stopped);
      break;
  }
}

void EventRelay::OnVolume(float volume) {
  // Every stop closes the audio output, which libvlc reports as a volume of -1.
  if (volume < 0) return;
  // 0.53 is a little less as a float, and would be cut to 52.
  const int percent = static_cast<int>(volume * 100.0 + 0.001);
  ui::PostMessage(window_, WM_PLAYER_VOLUME_CHANGED, 0, percent);
}

}  // namespace player
