#include "platform/base/clock.h"

#include <atomic>

#include "platform/base/clock_for_tests.h"

namespace nbase {
namespace {

// Only tests change it, so a relaxed read costs no more than a plain one.
std::atomic<Clock::rep> moved_ahead{0};
// The crash handler reads the wall time.
static_assert(std::atomic<Clock::rep>::is_always_lock_free);

}  // namespace

Clock::time_point Clock::now() noexcept {
  return time_point(std::chrono::steady_clock::now().time_since_epoch() + MovedAhead());
}

std::chrono::system_clock::time_point Clock::WallTime() noexcept {
  return std::chrono::system_clock::now() +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(MovedAhead());
}

Clock::duration Clock::MovedAhead() noexcept {
  return duration(moved_ahead.load(std::memory_order_relaxed));
}

void Clock::MoveAhead(duration by) noexcept {
  if (by > duration::zero()) moved_ahead.fetch_add(by.count(), std::memory_order_relaxed);
}

void ResetClockForTest() noexcept {
  moved_ahead.store(0, std::memory_order_relaxed);
}

}  // namespace nbase
