// A 200 MiB episode through the running client program, against curl on the same address into the
// same folder, in turns over five rounds after one that warms both up, so that a change in the
// machine's load falls on both.
// Prints "episode_download_vs_curl:" and its "_spread:", of the rounds' ratios; then the same
// against curl followed by a sync of its copy, "episode_download_vs_curl_synced:".
//
// In each round a client inside this process queues one episode for a signed-in member, as the
// picker would, and ends. Then the real client starts on the display that DISPLAY names, with the
// same home: it signs the saved user in again, and resumes the queue once its downloading tab is
// open. Its time lasts from its start of the transfer to the finished file, as its log shows them;
// once it has ended, curl fetches the same address.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "QvClient/model/account_model.h"
#include "QvClient/model/downloads_model.h"
#include "bench/episode_download/episode.h"
#include "bench/support/rounds.h"
#include "platform/os/file.h"
#include "tests/support/client/client_test.h"
#include "tests/support/main/environment.h"
#include "tests/support/program/program.h"
#include "utility/file_system.h"

namespace {

namespace demo = local_service::demo;
namespace fs = std::filesystem;
using channel::DownloadTask;

constexpr int kMib = 200;
constexpr int kRounds = 5;
// The first transfer of all costs both sides more than the others.
constexpr int kWarmUp = 1;

// Where the main window of edition A, on a screen of 1920 x 1080, has its controls.
constexpr char kDownloadsButton[][5] = {"1260", "31"};
constexpr char kDownloadingTab[][5] = {"410", "226"};

class ClientDownloadBench : public test::ClientTest {
 protected:
  ClientDownloadBench()
      : test::ClientTest(kEditionA, {.banner_videos = false, .download_mib = kMib}) {}
};

// Seconds since midnight of a log line "I20261229 02:45:01.123456 ...".
double TimeOf(const std::string& line) {
  int hours = 0;
  int minutes = 0;
  double seconds = 0;
  std::sscanf(line.c_str(), "%*c%*d %d:%d:%lf", &hours, &minutes, &seconds);
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

// The first line of the log that contains both texts.
std::optional<std::string> FindLine(const fs::path& log, const std::string& text,
                                    const std::string& also) {
  std::ifstream file(log);
  for (std::string line; std::getline(file, line);) {
    if (line.find(text) != std::string::npos && line.find(also) != std::string::npos) return line;
  }
  return std::nullopt;
}

void Click(const std::string& window, const char (&where)[2][5]) {
  test::OutputOf({"xdotool", {"mousemove", "--window", window, where[0], where[1], "click", "1"}});
}

TEST_F(ClientDownloadBench, AgainstCurl) {
  ASSERT_TRUE(std::getenv("DISPLAY")) << "The client needs a display.";
  const std::string display = std::getenv("DISPLAY");
  const fs::path log_path =
      nbase::WideToUtf8(utility::fs::FileSystem::get_log_dir()) + "QvClient-INFO.log";
  std::vector<double> ratios;
  std::vector<double> synced_ratios;
  std::vector<double> ours;
  std::vector<double> theirs;
  std::string window;
  std::string uid;
  for (int round = 1; round <= kWarmUp + kRounds; ++round) {
    if (round == 1) {
      StartSignedIn(demo::kVipPhone);
      bench::UseDownloadFolderFromEnvironment();
      uid = std::to_string(CAccountModel::GetInstance().GetUser().id);
    } else {
      Start();
    }
    const DownloadTask task = bench::QueuedEpisode(uid, round);
    ASSERT_EQ(CDownloadsModel::GetInstance().Add({task}), 1);
    Stop();

    const std::size_t asked = service().Requests("/client/user/info").size();
    const std::size_t pages = service().Requests("/top/home").size();
    test::Program client(
        {"env",
         {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display, (test::BinFolder() / "QvClient").string()}});
    // The loading window has the same title, and is gone once the client asks for the rank lists.
    // Signed in again, the client has asked for the user's record.
    ASSERT_TRUE(WaitForRequest("/top/home", pages + 1));
    ASSERT_TRUE(WaitForRequest("/client/user/info", asked + 1));
    window = test::Display::WaitForWindow("Quorra");
    ASSERT_FALSE(window.empty());
    Click(window, kDownloadsButton);
    Click(window, kDownloadingTab);
    if (const char* folder = std::getenv("QV_SCREENSHOTS"); folder && round == 1) {
      test::OutputOf({"import", {"-window", "root", fs::path(folder) / "client_download.png"}});
    }

    std::optional<std::string> finished;
    ASSERT_TRUE(test::WaitFor(
        [&] {
          finished = FindLine(log_path, "download finished, episode:" + task.episodeId, " ");
          return finished.has_value();
        },
        std::chrono::minutes(2)))
        << "The client did not download episode " << task.episodeId;
    const std::optional<std::string> begun =
        FindLine(log_path, "start download video file:" + task.episodeId, "BeginTransfer");
    ASSERT_TRUE(begun);
    const double client_seconds = TimeOf(*finished) - TimeOf(*begun);
    client.Signal(SIGTERM);
    EXPECT_EQ(client.Wait(), 0);

    const std::string file = finished->substr(finished->rfind(' ') + 1);
    ASSERT_EQ(fs::file_size(file), std::uintmax_t{kMib} << 20);
    const auto requests = service().Requests("sized-");
    ASSERT_FALSE(requests.empty());
    const std::string url = requests.back().origin + requests.back().target;
    const std::string copy = file + ".curl";
    const auto start = std::chrono::steady_clock::now();
    os::RunProgram({"curl", {"--silent", "--fail", "--noproxy", "*", "--output", copy, url}},
                   [](std::string_view) {});
    const double curl_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The client calls an episode finished only once its file is on the disk; curl makes no such
    // promise, so the same is asked of its copy, after it has ended.
    const auto sync_start = std::chrono::steady_clock::now();
    {
      auto copied = os::File::Open(copy, os::File::Mode::kRead, os::File::Lock::kNone);
      ASSERT_TRUE(copied && copied->SyncToDisk());
    }
    const double sync_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sync_start).count();
    EXPECT_EQ(os::RunProgram({"cmp", {"--silent", file, copy}}, [](std::string_view) {}), 0);
    fs::remove(copy);
    fs::remove(file);
    // Each round starts on a quiet disk: what the removals leave to write is written now.
    sync();
    if (round <= kWarmUp) continue;
    ours.push_back(client_seconds);
    theirs.push_back(curl_seconds);
    ratios.push_back(client_seconds / curl_seconds);
    synced_ratios.push_back(client_seconds / (curl_seconds + sync_seconds));
  }
  bench::PrintWithSpread("episode_download_vs_curl", ratios);
  bench::PrintWithSpread("episode_download_vs_curl_synced", synced_ratios);
  std::fprintf(stderr, "ours %.3f s, curl %.3f s (medians), window %s\n", bench::Median(ours),
               bench::Median(theirs), window.c_str());
}

}  // namespace
