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

// Learns, on a thread of its own, whether the browser could be asked to show a page: false when
// the opener could not be started or gave up. An opener still busy after a few seconds waits for
// the browser that it started, and counts as a success.
using BrowserResult = std::function<void(bool shown)>;

// Shows an http or https address in the user's browser; logs and refuses any other text.
bool OpenInBrowser(std::string_view url, BrowserResult done = {});

// The same for an address that carries a secret, such as the login. Every user may read a
// program's command line, and the opener prints what it cannot open: so the opener only gets a
// page in the runtime folder, for the user alone, that forwards to the address. The page is
// deleted once the browser had time to read it.
bool OpenPrivateAddressInBrowser(std::string_view url, BrowserResult done = {});

// Deletes the forwarding pages that an earlier run left behind. At start-up.
void DeleteForwardingPages();

// Shows an existing folder, given by its absolute path, in the user's file manager.
bool OpenFolder(const std::string& folder);

// While it lives, the functions above hand their command to `launcher` and start nothing, and
// an opener's result is what `launcher` answers. The openers give "xdg-open" with one argument.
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
