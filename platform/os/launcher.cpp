#include "platform/os/launcher.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/algorithm/string/predicate.hpp>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/os/folders.h"

namespace os {
namespace {

constexpr char kOpener[] = "xdg-open";
// How long an opener has to say that it failed.
constexpr std::chrono::seconds kOpenerPatience{5};
// How long a forwarding page stays for the browser to read it.
constexpr std::chrono::seconds kForwardingPageLife{30};
constexpr char kForwardingPagePrefix[] = "forward-";
constexpr char kForwardingPageSuffix[] = ".html";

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

ScopedLauncher::Launcher GetReplacement() {
  const std::lock_guard lock(replacement_mutex);
  return replacement;
}

// Tells `done` how the opener ended, or that it is still busy after kOpenerPatience, and reaps
// it.
void WatchOpener(pid_t child, BrowserResult done) {
  std::thread([child, done = std::move(done)] {
    constexpr std::chrono::milliseconds kPoll{50};
    const auto deadline = std::chrono::steady_clock::now() + kOpenerPatience;
    int status = 0;
    pid_t ended = 0;
    while ((ended = TEMP_FAILURE_RETRY(waitpid(child, &status, WNOHANG))) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kPoll);
    }
    if (ended != 0) return done(ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    done(true);
    WaitForExit(child);
  }).detach();
}

// Runs `done` on a thread of its own, as the opener's watcher does.
void Tell(BrowserResult done, bool shown) {
  std::thread(std::move(done), shown).detach();
}

bool StartOpener(const std::string& target, BrowserResult done) {
  const Command command{kOpener, {target}};
  if (const ScopedLauncher::Launcher launcher = GetReplacement()) {
    const bool started = launcher(command);
    Tell(std::move(done), started);
    return started;
  }
  const auto child = Spawn(command, std::nullopt);
  if (!child) {
    Tell(std::move(done), false);
    return false;
  }
  WatchOpener(*child, std::move(done));
  return true;
}

std::string HtmlAttribute(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// A page for the user alone that sends the browser on to `url`, without telling it where it came
// from. Its path, or nothing.
std::optional<std::string> WriteForwardingPage(std::string_view url) {
  const std::string folder = RuntimeFolder();
  if (!CreatePrivateFolders(folder)) return std::nullopt;
  std::string path = folder + kForwardingPagePrefix + "XXXXXX" + kForwardingPageSuffix;
  const int descriptor =
      mkostemps(path.data(), static_cast<int>(std::strlen(kForwardingPageSuffix)), O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  const std::string target = HtmlAttribute(url);
  const std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
      "<meta name=\"referrer\" content=\"no-referrer\">"
      "<meta http-equiv=\"refresh\" content=\"0;url=" +
      target +
      "\"></head>"
      "<body><a href=\"" +
      target + "\">&#8594;</a></body></html>";
  const bool written = TEMP_FAILURE_RETRY(write(descriptor, page.data(), page.size())) ==
                       static_cast<ssize_t>(page.size());
  close(descriptor);
  if (written) return path;
  unlink(path.c_str());
  return std::nullopt;
}

}  // namespace

bool Launch(const Command& command) {
  if (const ScopedLauncher::Launcher launcher = GetReplacement()) return launcher(command);

  const auto child = Spawn(command, std::nullopt);
  // A child that nobody waits for would stay as a zombie.
  if (child) std::thread(WaitForExit, *child).detach();
  return child.has_value();
}

bool OpenInBrowser(std::string_view url, BrowserResult done) {
  if (!done) done = [](bool) {};
  if (IsWebAddress(url)) return StartOpener(std::string(url), std::move(done));
  LOG(WARNING) << "Not opening an address that is neither http nor https.";
  Tell(std::move(done), false);
  return false;
}

bool OpenPrivateAddressInBrowser(std::string_view url, BrowserResult done) {
  if (!done) done = [](bool) {};
  if (!IsWebAddress(url)) {
    LOG(WARNING) << "Not opening an address that is neither http nor https.";
    Tell(std::move(done), false);
    return false;
  }
  const std::optional<std::string> page = WriteForwardingPage(url);
  if (!page) {
    LOG(ERROR) << "Cannot write a page in " << RuntimeFolder() << ": "
               << std::generic_category().message(errno);
    Tell(std::move(done), false);
    return false;
  }
  const auto written = std::chrono::steady_clock::now();
  return StartOpener("file://" + *page,
                     [done = std::move(done), page = *page, written](bool shown) {
                       done(shown);
                       // Nobody reads the page of an opener that failed; a browser reads it at
                       // once.
                       if (shown) std::this_thread::sleep_until(written + kForwardingPageLife);
                       unlink(page.c_str());
                     });
}

void DeleteForwardingPages() {
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(RuntimeFolder(), error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(kForwardingPagePrefix) && name.ends_with(kForwardingPageSuffix)) {
      unlink(it->path().c_str());
    }
  }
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
