// The real programs, each with an empty home, on an X server of the test's own.

#include <gmock/gmock.h>
#include <signal.h>

#include <filesystem>

#include "tests/support/main/environment.h"
#include "tests/support/program/program.h"
#include "tests/support/service/service.h"

namespace {

namespace fs = std::filesystem;
using local_service::Fault;
using test::Display;
using test::Program;
using testing::HasSubstr;

struct Edition {
  std::string program;
  std::string title;

  os::Command Command(std::vector<std::string> switches = {}) const {
    return {test::BinFolder() / program, std::move(switches)};
  }

  std::string Log() const {
    for (const auto& file : fs::recursive_directory_iterator(test::Home() / "data" / program)) {
      if (file.path().filename() == program + "-INFO.log") return test::ReadFile(file);
    }
    return {};
  }
};

// How often a window is closed by its key, and how long each press is given to end the program.
constexpr int kCloseAttempts = 3;
constexpr std::chrono::seconds kCloseWait{10};

const Edition kA{"QvClient", "Quorra"};
const Edition kB{"JzClient", "Zimbari"};

class ProgramTest : public testing::Test {
 protected:
  bool WaitForRequest(std::string_view text) {
    return test::WaitFor([&] { return !service_.Requests(text).empty(); });
  }

  // The loading window has the same title, and is gone once its client asks for the rank lists.
  // `started` counts the clients so far.
  std::string WaitForMainWindow(const Edition& edition, std::size_t started) {
    if (!test::WaitFor([&] { return service_.Requests("/top/home").size() >= started; })) return {};
    return Display::WaitForWindow(edition.title);
  }

  test::Service service_{{.banner_videos = false}};
  Display display_;
};

class EditionProgramTest : public ProgramTest, public testing::WithParamInterface<Edition> {};
INSTANTIATE_TEST_SUITE_P(Edition, EditionProgramTest, testing::Values(kA, kB),
                         [](const auto& test) { return test.param.program; });

TEST_P(EditionProgramTest, OneInstanceServesEveryLaunchAndEndsCleanly) {
  const Edition& edition = GetParam();
  Program client(edition.Command());
  const std::string window = WaitForMainWindow(edition, 1);
  ASSERT_NE(window, "");

  test::OutputOf({"xdotool", {"windowminimize", window}});
  ASSERT_TRUE(test::WaitFor([&] { return Display::FindWindow(edition.title).empty(); }));
  EXPECT_EQ(Program(edition.Command()).Wait(), 0);
  // When this fails, the running client's log says whether the command reached it.
  EXPECT_EQ(Display::WaitForWindow(edition.title), window) << edition.Log();

  const std::string video = test::Home() / "我的 剧集 --mode=x.mp4";
  EXPECT_EQ(Program(edition.Command({"--mode=fsopen", "--file=" + video})).Wait(), 0);
  EXPECT_TRUE(test::WaitFor(
      [&] { return edition.Log().find("ipc message play:" + video + "\n") != std::string::npos; }));

  client.Signal(SIGTERM);
  EXPECT_EQ(client.Wait(), 0);
  EXPECT_TRUE(test::WaitFor([&] { return !client.IsAnyProcessLeft(); }));
}

TEST_F(ProgramTest, TheEditionsRunSideBySideAndAKilledOneStartsAgain) {
  Program a(kA.Command());
  Program b(kB.Command());
  ASSERT_NE(WaitForMainWindow(kA, 2), "");
  ASSERT_NE(WaitForMainWindow(kB, 2), "");

  a.Signal(SIGKILL);
  a.Wait();
  ASSERT_TRUE(test::WaitFor([] { return Display::FindWindow(kA.title).empty(); }));
  Program again(kA.Command());
  const std::string window = WaitForMainWindow(kA, 3);
  ASSERT_NE(window, "");

  // This desktop has no tray. The window manager may still be moving the focus after the first
  // client's end when the key comes, and then closes nothing: as a user would, the test presses
  // again while the window is still there.
  for (int press = 0; press < kCloseAttempts && !again.HasEnded(); ++press) {
    if (Display::FindWindow(kA.title) != window) break;
    test::OutputOf({"xdotool", {"windowactivate", "--sync", window, "key", "alt+F4"}});
    (void)test::WaitFor([&] { return again.HasEnded(); }, kCloseWait);
  }
  EXPECT_EQ(again.Wait(), 0) << kA.Log();
  b.Signal(SIGINT);
  EXPECT_EQ(b.Wait(), 0);
}

TEST_F(ProgramTest, ASilentServiceDoesNotHoldUpTheExit) {
  service_.Inject("", Fault::Hold());
  Program client(kB.Command());
  ASSERT_TRUE(WaitForRequest("/ip/change"));
  client.Signal(SIGTERM);
  EXPECT_EQ(client.Wait(), 0);
}

TEST_F(ProgramTest, ABrowserHelperTouchesNothing) {
  EXPECT_EQ(Program(kB.Command({"--type=renderer"})).Wait(), 0);
  EXPECT_FALSE(exists(test::Home() / "data" / kB.program));
}

TEST_F(ProgramTest, ReportsTheChannelThatTheInstallerLeftBesideIt) {
  const fs::path folder = test::Home() / "installed";
  test::WriteFile(folder / "channels.csv", "旧名,sc19\n,sc19\n应用商店,sc19\n别家,sc20\n残行\n");
  test::WriteFile(
      folder / "registry.json",
      R"({"SOFTWARE\\JzClient\\JzClient":{"ChannelID":"sc19","InstCmd":"setup_77.exe"}})");
  fs::copy(test::BinFolder() / kB.program, folder);
  fs::create_directory_symlink(test::BinFolder() / "resources", folder / "resources");

  Program client({"env", {"LD_LIBRARY_PATH=" + test::BinFolder().string(), folder / kB.program}});
  ASSERT_TRUE(test::WaitFor([&] { return !service_.UsageEvents().empty(); }));
  EXPECT_THAT(service_.UsageEvents().front(),
              HasSubstr(R"("arg2":"77","channel":"应用商店","clientType":"win_jz_sc19")"));
}

pid_t FindThread(pid_t process, const std::string& name) {
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
    if (test::ReadFile(task.path() / "comm") == name + "\n")
      return std::stoi(task.path().filename());
  }
  return -1;
}

class CrashTest : public ProgramTest, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(On, CrashTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "Worker" : "UiThread"; });

TEST_P(CrashTest, TheDumpAndTheLogsReachTheService) {
  const bool on_worker = GetParam();
  const Edition& edition = on_worker ? kA : kB;
  Program client(edition.Command());
  ASSERT_TRUE(WaitForRequest("/top/home"));
  const pid_t thread = on_worker ? FindThread(client.pid(), "QvClient_NET") : client.pid();
  ASSERT_EQ(tgkill(client.pid(), thread, SIGSEGV), 0);
  EXPECT_EQ(client.Wait(), -SIGSEGV);

  ASSERT_TRUE(test::WaitFor([&] { return !service_.Uploads().empty(); }));
  EXPECT_EQ(service_.Requests("/qiniu/temporary/token").at(0).Param("type"),
            on_worker ? "pc_zelk_crash" : "pc_jz_crash");
  const std::string archive = service_.Uploads().front();
  EXPECT_THAT(test::OutputOf({"7z", {"e", "-so", "-r", archive, "*.DMP"}}),
              HasSubstr("signal: SIGSEGV"));
  EXPECT_THAT(test::OutputOf({"7z", {"e", "-so", "-r", archive, "*-INFO.log"}}),
              HasSubstr(edition.program + " 1.0.0.0 start."));
}

}  // namespace
