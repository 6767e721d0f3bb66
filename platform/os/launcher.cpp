#include "platform/os/launcher.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/algorithm/string/predicate.hpp>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

namespace os {
namespace {

constexpr char kOpener[] = "xdg-open";

std::mutex replacement_mutex;
ScopedLauncher::Launcher replacement;

// The child gets no input, none of our other descriptors and none of our signal settings. Without
// an `output` it also leaves our process group, so that it survives a Ctrl+C meant for us.
std::optional<pid_t> Spawn(const Command& command, std::optional<int> output) {
  std::vector<char*> arguments{const_cast<char*>(command.program.c_str())};
  for (const std::string& argument : command.arguments) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (output) posix_spawn_file_actions_adddup2(&files, *output, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                            (output ? 0 : POSIX_SPAWN_SETSID));

  pid_t child = 0;
  const int error =
      posix_spawnp(&child, arguments[0], &files, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error == 0) return child;
  LOG(ERROR) << "Cannot start " << command.program << ": "
             << std::generic_category().message(error);
  return std::nullopt;
}

std::optional<int> WaitForExit(pid_t child) {
  int status = 0;
  if (TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) != child || !WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

bool IsWebAddress(std::string_view url) {
  const auto has_scheme = [&](std::string_view scheme) {
    return url.size() > scheme.size() && boost::istarts_with(url, scheme, std::locale::classic());
  };
  return (has_scheme("http://") || has_scheme("https://")) &&
         std::ranges::none_of(url, [](unsigned char byte) { return byte < ' '; });
}

}  // namespace

bool Launch(const Command& command) {
  std::unique_lock lock(replacement_mutex);
  const ScopedLauncher::Launcher launcher = replacement;
  lock.unlock();
  if (launcher) return launcher(command);

  const auto child = Spawn(command, std::nullopt);
  // A child that nobody waits for would stay as a zombie.
  if (child) std::thread(WaitForExit, *child).detach();
  return child.has_value();
}

bool OpenInBrowser(std::string_view url) {
  if (IsWebAddress(url)) return Launch({kOpener, {std::string(url)}});
  LOG(WARNING) << "Not opening an address that is neither http nor https.";
  return false;
}

bool OpenFolder(const std::string& folder) {
  std::error_code ignored;
  return folder.starts_with('/') && std::filesystem::is_directory(folder, ignored) &&
         Launch({kOpener, {folder}});
}

ScopedLauncher::ScopedLauncher(Launcher launcher) {
  const std::lock_guard lock(replacement_mutex);
  previous_ = std::exchange(replacement, std::move(launcher));
}

ScopedLauncher::~ScopedLauncher() {
  const std::lock_guard lock(replacement_mutex);
  replacement = std::move(previous_);
}

std::optional<int> RunProgram(const Command& command,
                              const std::function<void(std::string_view)>& on_output) {
  std::array<int, 2> ends;
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return std::nullopt;
  const auto [read_end, write_end] = ends;
  const auto child = Spawn(command, write_end);
  close(write_end);

  std::array<char, 4096> buffer;
  ssize_t count = 0;
  while ((count = TEMP_FAILURE_RETRY(read(read_end, buffer.data(), buffer.size()))) > 0) {
    on_output(std::string_view(buffer.data(), count));
  }
  close(read_end);
  return child ? WaitForExit(*child) : std::nullopt;
}

}  // namespace os
