#pragma once

#include <cstdint>
#include <string>

namespace os {

// What is unknown is empty or 0.
struct Hardware {
  std::string processor;
  unsigned cores = 0;
  std::uint64_t memory_bytes = 0;
};

// Any thread.
Hardware DescribeHardware();

}  // namespace os
