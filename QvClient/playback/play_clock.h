#pragma once

#include <algorithm>
#include <chrono>

#include "platform/base/message_loop.h"

// Where the picture of a play is: the position and the rate that were last read, and when. The
// engine reports a few times a second; what moves with the video, such as danmaku, asks for the
// position at the time of its own frame instead. A value, so any thread may hold a copy.
class PlayClock {
 public:
  using TimePoint = nbase::Clock::time_point;

  // A stream that stops reporting while it plays has stalled; its position is guessed no farther.
  static constexpr std::chrono::milliseconds kLongestGuess{1000};

  int position_ms() const { return position_ms_; }
  float rate() const { return rate_; }
  bool running() const { return running_; }
  // When the position and the rate were read.
  TimePoint read_at() const { return read_at_; }

  // The position at `time`. It stands still while the play does, and never goes back before the
  // reading.
  int PositionAt(TimePoint time) const {
    if (!running_ || time <= read_at_) return position_ms_;
    const auto since = std::min<nbase::Clock::duration>(time - read_at_, kLongestGuess);
    return position_ms_ +
           static_cast<int>(std::chrono::duration<double, std::milli>(since).count() * rate_);
  }

  // A reading of the engine, or where a seek or an opening goes.
  void SetPosition(int position_ms, TimePoint time) {
    position_ms_ = position_ms;
    read_at_ = time;
  }
  // From `time` on, at the position reached by then.
  void SetRate(float rate, TimePoint time) {
    Rebase(time);
    rate_ = rate;
  }
  void SetRunning(bool running, TimePoint time) {
    Rebase(time);
    running_ = running;
  }

 private:
  void Rebase(TimePoint time) { SetPosition(PositionAt(time), std::max(time, read_at_)); }

  int position_ms_ = 0;
  float rate_ = 1;
  bool running_ = false;
  TimePoint read_at_;
};
