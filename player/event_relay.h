#pragma once

#include <vlc/vlc.h>

#include <atomic>
#include <cstdint>

#include "platform/kit/message.h"

namespace player {

// Posts a media player's events to a window as the messages of player_messages.h, for as long as
// it lives. The events arrive on libvlc's threads.
class EventRelay {
 public:
  EventRelay(libvlc_media_player_t* player, HWND window);
  EventRelay(const EventRelay&) = delete;
  EventRelay& operator=(const EventRelay&) = delete;
  ~EventRelay();

  // Forgets the length of the medium that was stopped.
  void Reset() { length_ = 0; }

 private:
  static void EventCallback(const libvlc_event_t* event, void* relay);

  void AttatchEvents();
  void DetatchEvents();
  void OnEvent(const libvlc_event_t& event);
  void OnVolume(float volume);

  libvlc_event_manager_t* const events_;
  const HWND window_;
  std::atomic<std::int32_t> length_ = 0;
};

}  // namespace player
