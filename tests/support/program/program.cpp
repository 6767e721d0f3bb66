/*
 * Runs child programs for tests, and builds on them a private X display with its own window
 * manager. A Program forks in its constructor, keeps the result once the child has been reaped,
 * and kills the whole process group when it goes. Display starts Xvfb first, because openbox needs
 * the DISPLAY that the server's number yields. It records each environment variable it changes, so
 * that its destructor can put the old values back.
 */
#include "tests/support/program/program.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ranges>

#include "tests/support/main/environment.h"

namespace test {

Program::Program(const os::Command& command) {
  std::vector<const char*> arguments = {command.program.c_str()};
  for (const std::string& argument : command.arguments) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);

  pid_ = fork();
  PCHECK(pid_ >= 0);
  setpgid(pid_, pid_);  // In both processes: either may run first.
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // A test that crashes leaves nothing behind either.
    execvp(arguments[0], const_cast<char* const*>(arguments.data()));
    // Reached only when execvp fails; _exit skips the exit handlers and buffers copied from the
    // test process, and Wait then yields 127.
    _exit(127);
  }
}

Program::~Program() {
  // The group is killed even if its leader has ended, since children of it may remain. The leader
  // is reaped here only if HasEnded has not done so.
  kill(-pid_, SIGKILL);
  if (!result_) waitpid(pid_, nullptr, 0);
}

void Program::Signal(int signal) const {
  if (!result_) kill(pid_, signal);
}

std::optional<int> Program::Wait() {
  return WaitFor([this] { return HasEnded(); }) ? result_ : std::nullopt;
}

bool Program::HasEnded() {
  // A process can be reaped only once, so the result is kept: exit code 3 gives 3, an end by
  // SIGTERM gives -15.
  if (int status = 0; !result_ && waitpid(pid_, &status, WNOHANG) == pid_) {
    result_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  return result_.has_value();
}

bool Program::IsAnyProcessLeft() const {
  // Signal 0 is not delivered; kill only reports whether the group still has a member.
  return kill(-pid_, 0) == 0;
}

std::string OutputOf(const os::Command& command) {
  std::string output;
  os::RunProgram(command, [&](std::string_view piece) { output += piece; });
  if (output.ends_with('\n')) output.pop_back();
  return output;
}

Display::Display(const Options& options) {
  // The server picks a free number, and writes it there once it is ready.
  const auto number_file = Home() / "display";
  // Opened without O_CLOEXEC, because Xvfb must inherit the descriptor under this very number. The
  // parent's copy can be closed once the fork is done.
  const int descriptor = open(number_file.c_str(), O_WRONLY | O_CREAT, 0600);
  server_.emplace(os::Command{
      "Xvfb",
      {"-displayfd", std::to_string(descriptor), "-screen", "0", "1600x900x24", "-noreset"}});
  close(descriptor);
  // The final line break shows that the number is complete, not just its first digits.
  CHECK(WaitFor([&] { return ReadFile(number_file).ends_with('\n'); })) << "Xvfb did not start.";
  Set("DISPLAY", ":" + std::to_string(std::stoi(ReadFile(number_file))));
  Set("QT_QPA_PLATFORM", "xcb");
  // The user's own session must not get a tray icon.
  Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");

  const auto ready_file = Home() / "window_manager";
  std::vector<std::string> arguments = {"--startup", "touch " + ready_file.string()};
  if (options.panel_height > 0) {
    const auto config = Home() / "openbox.xml";
    WriteFile(config, R"(<openbox_config xmlns="http://openbox.org/3.4/rc"><margins><bottom>)" +
                          std::to_string(options.panel_height) +
                          "</bottom></margins></openbox_config>");
    arguments.insert(arguments.end(), {"--config-file", config.string()});
  }
  window_manager_.emplace(os::Command{"openbox", std::move(arguments)});
  CHECK(WaitFor([&] { return exists(ready_file); })) << "openbox did not start.";
}

Display::~Display() {
  // The window manager goes first, while its server is still there.
  window_manager_.reset();
  // Asked politely, it removes its socket and lock file.
  server_->Signal(SIGTERM);
  server_->Wait();
  // The tests that follow in the same process find the environment as it was.
  for (const auto& [name, value] : replaced_ | std::views::reverse) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

void Display::Set(const char* name, const std::string& value) {
  const char* before = std::getenv(name);
  replaced_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
  setenv(name, value.c_str(), 1);
}

std::string Display::FindWindow(const std::string& title) {
  // The anchors keep "Player" from matching "Player 2".
  return OutputOf({"xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}});
}

std::string Display::WaitForWindow(const std::string& title) {
  std::string window;
  return WaitFor([&] { return !(window = FindWindow(title)).empty(); }) ? window : std::string();
}

}  // namespace test
