#pragma once

// What the player benches measure against: libvlc on its own, and the processor time of the whole
// process.

#include <glog/logging.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/message_loop.h"

namespace bench {

// A player that decodes and shows nothing.
class BarePlayer {
 public:
  BarePlayer() {
    const char* const arguments[] = {"--vout=dummy", "--avcodec-fast", "--avcodec-hw=none",
                                     "--network-caching=800"};
    instance_ = CHECK_NOTNULL(libvlc_new(std::size(arguments), arguments));
    player_ = libvlc_media_player_new(instance_);
  }
  ~BarePlayer() {
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
    libvlc_release(instance_);
  }
  BarePlayer(const BarePlayer&) = delete;
  BarePlayer& operator=(const BarePlayer&) = delete;

  // Returns with the first picture once WatchPictures was called, else at once.
  void Play(const std::string& url) {
    libvlc_media_t* media = libvlc_media_new_location(instance_, url.c_str());
    libvlc_media_player_set_media(player_, media);
    libvlc_media_release(media);
    libvlc_media_player_play(player_);
    shown_.wait(false);
  }

  void Stop() {
    libvlc_media_player_stop(player_);
    shown_ = false;
  }

  // Pictures are then copied out, which is the only way to learn when the first is due.
  void WatchPictures() {
    libvlc_video_set_format_callbacks(player_, &Format, nullptr);
    libvlc_video_set_callbacks(player_, &Lock, nullptr, &Display, this);
    shown_ = false;
  }

 private:
  static constexpr unsigned kPitch = 2048;
  static constexpr unsigned kLines = 1152;

  static unsigned Format(void**, char* chroma, unsigned*, unsigned*, unsigned* pitches,
                         unsigned* lines) {
    std::copy_n("I420", 4, chroma);
    std::fill_n(pitches, 3, kPitch);
    std::fill_n(lines, 3, kLines);
    return 1;
  }
  static void* Lock(void* self, void** planes) {
    std::fill_n(planes, 3, static_cast<BarePlayer*>(self)->picture_.data());
    return nullptr;
  }
  static void Display(void* self, void*) {
    auto& shown = static_cast<BarePlayer*>(self)->shown_;
    shown = true;
    shown.notify_one();
  }

  libvlc_instance_t* instance_;
  libvlc_media_player_t* player_;
  std::vector<char> picture_ = std::vector<char>(kPitch * kLines);
  std::atomic<bool> shown_ = true;
};

// Processor seconds of all threads of the process, in the quietest of a few spans.
inline double CpuSeconds(const std::function<void()>& wait_one_span, int spans = 3) {
  std::clock_t least = std::numeric_limits<std::clock_t>::max();
  for (int span = 0; span < spans; ++span) {
    const std::clock_t start = std::clock();
    wait_one_span();
    least = std::min(least, std::clock() - start);
  }
  return static_cast<double>(least) / CLOCKS_PER_SEC;
}

// Unlike test::RunFor it sleeps between events, as the program's own loop does.
inline void Idle(nbase::Milliseconds time) {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, time);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

inline void Print(const char* name, double value) {
  std::cout << name << ": " << std::fixed << std::setprecision(2) << value << std::endl;
}

}  // namespace bench
