#include "platform/os/hardware.h"

#include <sys/sysinfo.h>

#include <fstream>
#include <thread>

namespace os {
namespace {

std::string ProcessorName() {
  std::ifstream processors("/proc/cpuinfo");
  for (std::string line; std::getline(processors, line);) {
    const auto colon = line.find(": ");
    if (line.starts_with("model name") && colon != line.npos) return line.substr(colon + 2);
  }
  return "";
}

}  // namespace

Hardware DescribeHardware() {
  struct sysinfo memory = {};
  sysinfo(&memory);
  return {ProcessorName(), std::thread::hardware_concurrency(),
          std::uint64_t{memory.totalram} * memory.mem_unit};
}

}  // namespace os
