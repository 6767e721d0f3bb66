#pragma once

#include <chrono>

namespace nbase {

// The time that posted tasks, window timers and frames run on: the steady clock, which a test may
// move ahead so that what waits for a time comes due at once. Any thread.
class Clock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<Clock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept;
  // The calendar's time: the system's, moved ahead as far as this clock. What day it is comes from
  // here, so that a test can move it. Neither allocates nor locks, so a signal handler may read it.
  static std::chrono::system_clock::time_point WallTime() noexcept;

  // For tests: from now on the clock reads `by` later than the steady clock did before. A loop
  // that is asleep is not woken; post it a task for that.
  static void MoveAhead(duration by) noexcept;
  // How far tests have moved it ahead of the steady clock; zero outside them.
  static duration MovedAhead() noexcept;
};

}  // namespace nbase
