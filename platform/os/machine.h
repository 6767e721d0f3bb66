#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the kernel tells about this computer. Any thread.
namespace os {

// Hardware addresses as "00-1A-2B-3C-4D-5E", in the order of the adapters' names.
std::vector<std::string> AdapterAddresses(const std::string& sysfs = "/sys");

// In upper case. Empty when the maker set none or the user may not read it.
std::string FirmwareUuid(const std::string& sysfs = "/sys");

struct KernelVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t patch = 0;
};
std::optional<KernelVersion> GetKernelVersion();

// Whether this is a 32-bit process on a 64-bit kernel.
bool Is32BitProcessOn64BitKernel();

// The id of the first process whose program file has this name, in any ASCII case.
std::optional<int> FindProcess(std::string_view program_name);

}  // namespace os
