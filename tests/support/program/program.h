#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/launcher.h"

namespace test {

// A running program. It leads a process group of its own, which is killed with this object.
class Program {
 public:
  explicit Program(const os::Command& command);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  pid_t pid() const { return pid_; }
  void Signal(int signal) const;

  // The exit code, or minus the signal that ended it; nothing when it goes on running.
  std::optional<int> Wait();
  bool HasEnded();

  // Whether it, or anything that it started in its group, is still there.
  bool IsAnyProcessLeft() const;

 private:
  pid_t pid_ = 0;
  std::optional<int> result_;
};

// What the program prints, without the last line break.
std::string OutputOf(const os::Command& command);

// An X server with a window manager. DISPLAY names it for the programs that the test starts.
class Display {
 public:
  struct Options {
    // The window manager keeps so much of the screen's bottom for a panel, out of the work area.
    int panel_height = 0;
  };

  Display() : Display(Options{}) {}
  explicit Display(const Options& options);
  ~Display();

  // The id of the window with exactly this title that is on the screen; empty when there is none.
  static std::string FindWindow(const std::string& title);
  // Empty when none appears.
  static std::string WaitForWindow(const std::string& title);

 private:
  // Sets a variable of the environment until the display goes.
  void Set(const char* name, const std::string& value);

  std::optional<Program> server_;
  std::optional<Program> window_manager_;
  std::vector<std::pair<std::string, std::optional<std::string>>> replaced_;
};

}  // namespace test
