#pragma once

// What the player benches measure with: libvlc on its own, the processor time of a whole process,
// and, from rounds.h, the median and range of a few rounds.

#include <glog/logging.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "bench/support/rounds.h"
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

// Processor seconds that all threads of the process have used so far.
inline double CpuSecondsOf(pid_t pid) {
  clockid_t clock{};
  CHECK_EQ(clock_getcpuclockid(pid, &clock), 0) << "No process " << pid;
  timespec time{};
  CHECK_EQ(clock_gettime(clock, &time), 0);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// Processor seconds of the process while `span` runs.
inline double CpuSecondsOver(pid_t pid, const std::function<void()>& span) {
  const double start = CpuSecondsOf(pid);
  span();
  return CpuSecondsOf(pid) - start;
}

// Unlike test::RunFor it sleeps between events, as the program's own loop does.
inline void Idle(nbase::Milliseconds time) {
  bool over = false;
  nbase::MessageLoop::Current()->PostTask([&] { over = true; }, time);
  nbase::MessageLoop::Current()->RunUntil([&] { return over; });
}

}  // namespace bench
