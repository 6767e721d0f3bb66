#include "platform/os/tick_count.h"

#include <ctime>

namespace os {

std::uint64_t GetTickCount64() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace os
