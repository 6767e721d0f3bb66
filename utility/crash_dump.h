#pragma once

#include <string_view>

#include "platform/os/crash_guard.h"
#include "platform/os/launcher.h"

// See docs/crashes.md.
namespace utility::system {

// Makes WriteDumpFile the process's crash handler. Call it on the main thread, once the product
// word is set. Other threads call os::ReserveCrashStack when they start.
void InstallCrashGuard();

// Writes the dump and, without the debug marker, starts the reporter. Safe in a signal handler,
// as it works from what InstallCrashGuard prepared.
void WriteDumpFile(const os::Crash& crash);

// The crash reporter beside this program, with "--mode=<mode>" and this edition's switch.
os::Command ReporterCommand(std::string_view mode);

// Names later dumps after this id. WriteClientID calls it.
void SetDumpClientID(std::string_view id);

}  // namespace utility::system
