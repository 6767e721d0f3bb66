#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starts other programs. No shell is ever involved: an argument arrives as it stands. Any thread.
namespace os {

struct Command {
  std::string program;  // Looked up in PATH when it holds no "/".
  std::vector<std::string> arguments;

  bool operator==(const Command&) const = default;
};

// Starts a program that may outlive this one. False when it could not be started.
bool Launch(const Command& command);

// Shows an http or https address in the user's browser; logs and refuses any other text.
bool OpenInBrowser(std::string_view url);

// Shows an existing folder, given by its absolute path, in the user's file manager.
bool OpenFolder(const std::string& folder);

// While it lives, the three functions above hand their command to `launcher` and start nothing.
// The two openers give "xdg-open" with one argument.
class ScopedLauncher {
 public:
  using Launcher = std::function<bool(const Command&)>;

  explicit ScopedLauncher(Launcher launcher);
  ScopedLauncher(const ScopedLauncher&) = delete;
  ScopedLauncher& operator=(const ScopedLauncher&) = delete;
  ~ScopedLauncher();

 private:
  Launcher previous_;
};

// Runs a program to its end, handing over its standard output piece by piece. Answers its exit
// code; nothing when it could not be started or was killed.
std::optional<int> RunProgram(const Command& command,
                              const std::function<void(std::string_view)>& on_output);

}  // namespace os
