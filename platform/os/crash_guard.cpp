/*
 * Turns a fatal signal or std::terminate into one run of the installed handler, then death by that
 * signal. OnFatalSignal and OnTerminate each fill a Crash and pass it to HandleCrash, where
 * crashed_thread decides who goes on: the first thread runs the handler, and others wait for the
 * process to end. A second fault on the first thread abandons a stack walk in progress, or else
 * ends the process at once.
 */
#include "platform/os/crash_guard.h"

#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <array>
#include <atomic>
#include <charconv>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace os {
namespace {

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::size_t kSpareStackSize = 128 * 1024;
constexpr int kMaxFrames = 256;

std::atomic<CrashHandler> crash_handler = nullptr;
std::atomic<pid_t> crashed_thread = 0;

// Walking a broken stack can fault; that then ends the walk instead of the dump.
sigjmp_buf walk_exit;
// True only while walk_exit names a live frame; a jump at another time would land in one that is
// gone.
volatile std::sig_atomic_t walking = false;

class SpareStack {
 public:
  SpareStack() {
    stack_t stack{};
    // A sanitizer brings its own, and frees whichever it finds when the thread ends.
    if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_DISABLE)) return;
    memory_ = std::make_unique_for_overwrite<char[]>(kSpareStackSize);
    stack = {.ss_sp = memory_.get(), .ss_size = kSpareStackSize};
    sigaltstack(&stack, nullptr);
  }

  // memory_ is freed after this body, so the kernel must forget the stack first. An empty memory_
  // means that no stack of ours was set.
  ~SpareStack() {
    const stack_t none{.ss_flags = SS_DISABLE};
    if (memory_) sigaltstack(&none, nullptr);
  }

 private:
  std::unique_ptr<char[]> memory_;
};

// Unbuffered, so that what was written survives a second fault.
class DumpWriter {
 public:
  explicit DumpWriter(int descriptor) : descriptor_(descriptor) {}

  DumpWriter& operator<<(std::string_view text) {
    while (!text.empty()) {
      const ssize_t count = TEMP_FAILURE_RETRY(write(descriptor_, text.data(), text.size()));
      if (count <= 0) break;
      text.remove_prefix(count);
    }
    return *this;
  }

  DumpWriter& Address(std::uintptr_t address) {
    // Two hex digits a byte: 16 for an 8-byte address, so to_chars cannot run out of room.
    std::array<char, 2 * sizeof address> digits;
    const char* end = std::to_chars(digits.begin(), digits.end(), address, 16).ptr;
    return *this << "0x" << std::string_view(digits.data(), end) << "\n";
  }

 private:
  const int descriptor_;
};

void WriteStack(DumpWriter& dump) {
  struct Walk {
    DumpWriter& dump;
    int frames_left = kMaxFrames;
  } walk{dump};
  const auto write_frame = [](_Unwind_Context* frame, void* state) {
    Walk& walk = *static_cast<Walk*>(state);
    int interrupted = 0;
    const std::uintptr_t address = _Unwind_GetIPInfo(frame, &interrupted);
    // A return address lies behind its call, often on the next line.
    if (address != 0) walk.dump.Address(interrupted ? address : address - 1);
    // The limit ends a walk through runaway recursion: the 256th frame brings the count to 0.
    return --walk.frames_left > 0 ? _URC_NO_REASON : _URC_END_OF_STACK;
  };
  // Returns 0 at first and 1 after HandleCrash jumps back, which skips the walk and keeps the
  // frames already written. The second argument also restores the signal mask.
  if (sigsetjmp(walk_exit, 1) == 0) {
    walking = true;
    _Unwind_Backtrace(write_frame, &walk);
  }
  walking = false;
}

void WriteModuleMap(DumpWriter& dump) {
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  std::array<char, 4096> buffer;
  ssize_t count = 0;
  while ((count = TEMP_FAILURE_RETRY(read(maps, buffer.data(), buffer.size()))) > 0) {
    dump << std::string_view(buffer.data(), count);
  }
  close(maps);
}

[[noreturn]] void DieBy(int signal) {
  std::signal(signal, SIG_DFL);
  raise(signal);
  // Reached only if the signal did not kill; SIGSEGV (11) then gives status 139.
  _exit(128 + signal);
}

[[noreturn]] void HandleCrash(const Crash& crash) {
  pid_t first = 0;
  // A failed exchange puts the owner's thread id into `first`, which tells a second fault of the
  // same thread from a crash on another one.
  if (crashed_thread.compare_exchange_strong(first, gettid())) {
    crash_handler.load()(crash);
  } else if (first != gettid()) {
    // The first thread to crash ends the process when its dump is complete.
    while (true) pause();
  } else if (walking) {
    siglongjmp(walk_exit, 1);
  }
  DieBy(crash.signal);
}

const void* InstructionOf([[maybe_unused]] const ucontext_t& context) {
#if defined(__x86_64__)
  return reinterpret_cast<const void*>(context.uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<const void*>(context.uc_mcontext.pc);
#else
  return nullptr;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  // A positive code means that the kernel raised the signal. For one sent by kill or raise, the
  // bytes of si_addr hold something else, such as the sender's id.
  const bool is_fault = info->si_code > 0;
  HandleCrash({.signal = signal,
               .fault_address = is_fault ? info->si_addr : nullptr,
               .instruction = InstructionOf(*static_cast<ucontext_t*>(context))});
}

[[noreturn]] void OnTerminate() {
  Crash crash{.signal = SIGABRT, .reason = "std::terminate"};
  // Held until the process ends, since HandleCrash does not return; the view of what() in `crash`
  // needs the exception alive.
  const std::exception_ptr uncaught = std::current_exception();
  try {
    if (uncaught) std::rethrow_exception(uncaught);
  } catch (const std::exception& exception) {
    crash.reason = exception.what();
  } catch (...) {
    crash.reason = "an exception of unknown type";
  }
  HandleCrash(crash);
}

}  // namespace

void InstallCrashHandler(CrashHandler handler) {
  // Set before the signals are hooked, or an early crash would call a null pointer.
  crash_handler = handler;
  ReserveCrashStack();
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  // SA_NODEFER lets a fault inside the handler reach HandleCrash again; with the signal blocked,
  // the kernel would kill the process in the middle of the dump.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  for (const int signal : kFatalSignals) sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}

void ReserveCrashStack() {
  // Built on the thread's first call and destroyed when the thread ends, so further calls change
  // nothing.
  thread_local const SpareStack stack;
}

void WriteCrashDump(const char* path, const Crash& crash) {
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (descriptor < 0) return;
  DumpWriter dump(descriptor);
  // Gives "SEGV" for SIGSEGV, and null for a number without a name.
  const char* signal_name = sigabbrev_np(crash.signal);
  dump << "signal: SIG" << (signal_name ? signal_name : "?") << "\n";
  if (!crash.reason.empty()) dump << "reason: " << crash.reason << "\n";
  (dump << "fault address: ").Address(reinterpret_cast<std::uintptr_t>(crash.fault_address));
  (dump << "instruction: ").Address(reinterpret_cast<std::uintptr_t>(crash.instruction));
  WriteStack(dump << "\nstack:\n");
  WriteModuleMap(dump << "\nmodules:\n");
  close(descriptor);
}

void LaunchAfterCrash(const char* const* arguments) {
  // Unlike fork, this runs no handlers, which would wait for locks that the crash may hold.
  if (_Fork() != 0) return;
  // A signal mask survives exec, so what the crashed thread had blocked would stay blocked in the
  // new program.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setsid();
  // Our locks and sockets must not live on in the child, or the client could not start again.
  close_range(STDERR_FILENO + 1, ~0U, 0);
  execv(arguments[0], const_cast<char* const*>(arguments));
  // If execv fails, the child must not return into the handler and go on as a second crashing
  // process.
  _exit(EXIT_FAILURE);
}

}  // namespace os
