#include "platform/os/machine.h"

#include <sys/utsname.h>

#include <algorithm>
#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace os {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SortedEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  std::ranges::sort(entries);
  return entries;
}

std::string ReadInUpperCase(const fs::path& path) {
  std::string line;
  std::getline(std::ifstream(path), line);
  return boost::to_upper_copy(line, std::locale::classic());
}

bool HoldsOnly(const std::string& text, const char* characters) {
  return text.find_first_not_of(characters) == std::string::npos;
}

}  // namespace

std::vector<std::string> AdapterAddresses(const std::string& sysfs) {
  std::vector<std::string> addresses;
  for (const fs::path& adapter : SortedEntries(sysfs + "/class/net")) {
    std::string address = ReadInUpperCase(adapter / "address");
    // Loopback and tunnels have no address, or one of zeros.
    if (HoldsOnly(address, "0:")) continue;
    std::ranges::replace(address, ':', '-');
    addresses.push_back(std::move(address));
  }
  return addresses;
}

std::string FirmwareUuid(const std::string& sysfs) {
  // The kernel has already put the fields in the order that the table's version asks for.
  const std::string uuid = ReadInUpperCase(sysfs + "/class/dmi/id/product_uuid");
  return HoldsOnly(uuid, "0-") || HoldsOnly(uuid, "F-") ? "" : uuid;
}

std::optional<KernelVersion> GetKernelVersion() {
  utsname names{};
  KernelVersion version;
  if (uname(&names) != 0 ||
      std::sscanf(names.release, "%u.%u.%u", &version.major, &version.minor, &version.patch) < 2) {
    return std::nullopt;
  }
  return version;
}

bool Is32BitProcessOn64BitKernel() {
  utsname names{};
  return sizeof(void*) == 4 && uname(&names) == 0 && boost::contains(names.machine, "64");
}

std::optional<int> FindProcess(std::string_view program_name) {
  for (const fs::path& process : SortedEntries("/proc")) {
    const std::string number = process.filename();
    int id = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), id).ec != std::errc()) {
      continue;
    }
    std::error_code error;
    const std::string name = fs::read_symlink(process / "exe", error).filename();
    if (!error && boost::iequals(name, program_name, std::locale::classic())) return id;
  }
  return std::nullopt;
}

}  // namespace os
