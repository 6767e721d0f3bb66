/*
 * Runs a LocalService in the foreground until a signal asks it to stop. The command line is parsed
 * into an Options first; Serve then starts the service, prints the demo accounts and waits, and
 * the service is torn down when Serve returns. Arguments that do not parse print the usage and
 * exit with 2, while an exception, such as a failed start, exits with 1.
 */
#include <signal.h>

#include <charconv>
#include <iostream>
#include <optional>

#include "tools/local_service/local_service.h"

namespace {

using namespace local_service;

constexpr char kUsage[] =
    "Usage: local_service --dir DIR [--popups] [--update] [--no-banner-videos]\n"
    "                     [--download-mib N] [--download-kib-per-second N]\n"
    "Serves a demo catalogue on loopback until interrupted; DIR/service.json tells the client "
    "where.\n"
    "--download-mib makes every episode download a file of N MiB; --download-kib-per-second lets\n"
    "downloads, not playback, flow at that rate.\n";

// The rate stands apart from the scenario because it is applied as a fault once the service runs;
// 0 leaves downloads unthrottled.
struct Options {
  std::filesystem::path folder;
  Scenario scenario;
  std::size_t download_bytes_per_second = 0;
};

// A whole positive number, or nothing.
std::optional<int> ParseCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The text must be used up to its end, so "12x" is refused, as are "", "0", "-3" and a number
  // too large for int.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // A value option that comes last fails the i + 1 test and falls through to the final else, so
    // a bare "--dir" is refused.
    if (word == "--dir" && i + 1 < argc) {
      options.folder = argv[++i];
    } else if (word == "--popups") {
      options.scenario.popups = true;
    } else if (word == "--update") {
      options.scenario.update.emplace();
    } else if (word == "--no-banner-videos") {
      options.scenario.banner_videos = false;
    } else if (word == "--download-mib" && i + 1 < argc) {
      const auto mib = ParseCount(argv[++i]);
      if (!mib) return std::nullopt;
      options.scenario.download_mib = *mib;
    } else if (word == "--download-kib-per-second" && i + 1 < argc) {
      const auto kib = ParseCount(argv[++i]);
      if (!kib) return std::nullopt;
      // Widened before multiplying: 4000000 KiB is 4096000000 bytes, more than a 32-bit int holds.
      options.download_bytes_per_second = static_cast<std::size_t>(*kib) * 1024;
    } else {
      return std::nullopt;
    }
  }
  if (options.folder.empty()) return std::nullopt;
  return options;
}

void Announce(const std::string& text) {
  std::cout << text << std::endl;
}

void Serve(const Options& options) {
  // Blocked before any thread starts, so that only sigwait sees them.
  sigset_t stop;
  sigemptyset(&stop);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, signal);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  // Scripts take the file as the sign that the service is ready.
  std::filesystem::remove(options.folder / "service.json");
  LocalService service(options.folder, options.scenario, Announce);
  // Only a download's address is signed.
  if (options.download_bytes_per_second > 0) {
    service.Inject("&sign=", Fault::Throttle(options.download_bytes_per_second));
  }
  Announce("The local service is ready: " + service.config_path().string() +
           "\nDemo accounts (their SMS codes are printed here):\n  " + demo::kPlainPhone +
           "  plain\n  " + demo::kVipPhone + "  VIP\n  " + demo::kLapsedPhone + "  lapsed VIP\n  " +
           demo::kLifetimePhone + "  lifetime VIP");
  int signal = 0;
  // A blocked signal stays pending until it is taken here, even if it came during the start.
  // Returning then runs the service's destructor, which the signal's default action would skip.
  sigwait(&stop, &signal);
}

}  // namespace

int main(int argc, char** argv) try {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  Serve(*options);
} catch (const std::exception& error) {
  std::cerr << "local_service: " << error.what() << "\n";
  return 1;
}
