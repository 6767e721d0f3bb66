#include "platform/os/tick_count.h"

#include <chrono>
#include <ctime>

#include "platform/base/clock.h"

namespace os {

std::uint64_t GetTickCount64() {
  using std::chrono::milliseconds;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // What a test has moved nbase::Clock on by. The steady clock is read first, so that the time
  // between the two readings adds a little rather than taking a millisecond off.
  const auto steady = std::chrono::steady_clock::now().time_since_epoch();
  const auto moved = nbase::Clock::now().time_since_epoch() - steady;
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 +
         std::chrono::duration_cast<milliseconds>(moved).count();
}

}  // namespace os
