// Crashes on request: crash_probe <product word> <way> [worker]

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "platform/base/clock.h"
#include "platform/os/folders.h"
#include "utility/client.h"
#include "utility/crash_dump.h"

namespace {

// Volatile, so the compiler cannot know that the recursion has no end.
volatile bool go_on = true;

// Adding to the result after the call keeps it from becoming a loop, and the volatile array makes
// each level use up stack.
[[gnu::noinline, gnu::no_sanitize("address", "undefined")]] int Recurse() {
  volatile char frame[256] = {};
  return go_on ? Recurse() + frame[0] : 0;
}

long UtcOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

// The pointers themselves are volatile too, or the compiler could see the null and drop or change
// the crash. An unknown way falls through to the abort at the end, so no call returns.
[[gnu::noipa, gnu::no_sanitize("address", "undefined")]] void CrashBy(std::string_view way) {
  volatile int* volatile nowhere = nullptr;
  void (*volatile no_function)() = nullptr;
  if (way == "write") *nowhere = 1;
  if (way == "call") no_function();
  if (way == "overflow") Recurse();
  if (way == "throw") throw std::runtime_error("out of popcorn");
  // As a test of the client moves its clock.
  if (way == "abort-a-day-on") nbase::Clock::MoveAhead(std::chrono::days(1));
  if (way == "abort-once-the-clocks-change") {
    // The first offset is kept and the clock asked every 20 milliseconds until the zone's rule
    // switches, then the abort follows.
    for (const long offset = UtcOffset(); UtcOffset() == offset;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  // Limits of zero keep the intended crashes from leaving core files.
  const rlimit no_core{};
  setrlimit(RLIMIT_CORE, &no_core);
  os::SetProductWord(argv[1]);
  os::CreatePrivateFolders(os::DataFolder() + "DMP");
  utility::system::InstallCrashGuard();
  // As on a first start, the id comes after the guard.
  utility::client::WriteClientID(utility::client::ReadChannelID());

  // Without a third word the crash happens here on the main thread, and as CrashBy does not
  // return, the thread below starts just for "worker".
  if (argc <= 3) CrashBy(argv[2]);
  std::thread([&] {
    // Has to run on the thread that will crash, since an alternate signal stack belongs to a
    // single thread.
    os::ReserveCrashStack();
    CrashBy(argv[2]);
  }).join();
}
