// crashing_program <product word> main|worker: sets up like a client, then dies of a real fault.

#include <sys/mman.h>
#include <sys/resource.h>

#include <string_view>
#include <thread>

#include "platform/os/folders.h"
#include "utility/crash_dump.h"

namespace {

// A null pointer would be stopped by the sanitizer before it could fault.
void WriteToForbiddenPage() {
  void* page = mmap(nullptr, 1, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const rlimit no_core_file{};
  setrlimit(RLIMIT_CORE, &no_core_file);
  os::SetProductWord(argv[1]);
  utility::system::InstallCrashGuard();
  if (argv[2] == std::string_view("worker")) {
    std::thread(WriteToForbiddenPage).join();
  } else {
    WriteToForbiddenPage();
  }
}
