#pragma once

#include <csignal>
#include <cstdint>
#include <string_view>

// The last thing a crashing process does. See docs/crashes.md.
namespace os {

struct Crash {
  int signal = 0;
  const void* fault_address = nullptr;
  const void* instruction = nullptr;
  std::string_view reason;  // What an uncaught exception said.
};

// Runs on the crashed thread, inside a signal handler: it must not allocate or lock.
using CrashHandler = void (*)(const Crash&);

// From now on a fatal signal or std::terminate, on any thread, calls `handler` once; the process
// then dies by the signal. Also calls ReserveCrashStack.
void InstallCrashHandler(CrashHandler handler);

// Gives the calling thread, for the rest of its life, a spare stack for the handler. Without one,
// every crash of the thread is still caught except an overflow of its stack.
void ReserveCrashStack();

// For a CrashHandler.

// Writes the signal, the calling thread's stack and the module map, and closes the file.
void WriteCrashDump(const char* path, const Crash& crash);

// Starts arguments[0] and does not wait. The array ends with a null.
void LaunchAfterCrash(const char* const* arguments);

}  // namespace os
