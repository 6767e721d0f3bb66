#include "platform/os/tick_count.h"

#include <chrono>
#include <ctime>

#include "platform/base/clock.h"

namespace os {

std::uint64_t GetTickCount64() {
  using std::chrono::milliseconds;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // With what a test has moved nbase::Clock on by.
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 +
         std::chrono::duration_cast<milliseconds>(nbase::Clock::MovedAhead()).count();
}

}  // namespace os
