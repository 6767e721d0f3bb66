#pragma once

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "platform/os/launcher.h"
#include "platform/os/network_state.h"
#include "tests/support/desktop/fake_desktop.h"
#include "tests/support/service/service.h"
#include "tests/support/ui/ui_test.h"

class CMainFrame;

namespace test {

using UsageEvent = std::map<std::string, std::string>;

// Runs the whole client inside the test's process, without a display, against a local service of
// its own. The test's thread is the UI thread: drive the client with the functions of ui_test.h.
//
//   TEST_F(CalendarTest, OpensOnToday) {
//     Start();
//     test::Click(u"播出时间表");
//     ...
class ClientTest : public testing::Test {
 protected:
  // Banner videos are off unless the scenario asks for them: they cost a decoder in every test.
  explicit ClientTest(const Edition& edition = kEditionA,
                      local_service::Scenario scenario = {.banner_videos = false});
  // Stops the client.
  ~ClientTest() override;

  // Starts the client and waits for its navigator to be complete.
  void Start(const std::vector<std::string>& switches = {});
  void StartSignedIn(const std::string& phone = local_service::demo::kPlainPhone);
  // Starts it and waits for nothing.
  void Launch(const std::vector<std::string>& switches = {});

  // Exits as the tray's menu does, and shuts down. The user's files stay.
  void Stop();
  void Restart();
  // Whether the client ends its loop by itself.
  [[nodiscard]] bool WaitForExit();

  // As if the login window had just succeeded; waits until the user is signed in.
  void SignIn(const std::string& phone = local_service::demo::kPlainPhone);

  // While the client runs.
  CMainFrame& main_frame() const;
  HWND main_window() const;

  Service& service() { return service_; }
  FakeDesktop& desktop() { return desktop_; }
  // The programs that the client would have started, the browser too.
  std::vector<os::Command> Launched() const;
  // From now on every program, the browser too, fails to start.
  void FailLaunches() { launches_fail_ = true; }

  // Those that the service has received with this "arg1", oldest first.
  std::vector<UsageEvent> UsageEvents(std::string_view name) const;
  // Waits for the first such event; empty, and a failure, when none comes.
  UsageEvent WaitForUsageEvent(std::string_view name) const;
  [[nodiscard]] bool WaitForRequest(std::string_view url_text, std::size_t count = 1) const;

  std::filesystem::path DataFolder() const;
  // Every line of every level.
  std::string Log() const;

  // Saves the main window as <name>-<edition>.png in the folder that QV_SCREENSHOTS names, if it
  // names one.
  void Screenshot(const std::string& name) const;

 private:
  struct Run;

  Service service_;
  FakeDesktop desktop_;
  os::ScopedNetworkState network_{os::NetworkState::Online()};
  mutable std::mutex launched_mutex_;
  std::vector<os::Command> launched_;
  std::atomic<bool> launches_fail_ = false;
  os::ScopedLauncher launcher_;
  std::unique_ptr<Run> run_;
};

// Until each of `threads` in turn has run what was posted to it so far, and the test's thread what
// that posted back. An answer that was on its way on the first has then been handled or dropped,
// and whatever its handling sent on to the next thread has run too. For showing that something
// did not happen; call it on the test's thread while the client runs.
[[nodiscard]] bool WaitForThreads(std::initializer_list<ThreadId> threads);

// For TEST_P cases that hold in both editions. Instantiate them with FOR_BOTH_EDITIONS(Suite).
class EditionsTest : public ClientTest, public testing::WithParamInterface<EditionId> {
 protected:
  explicit EditionsTest(local_service::Scenario scenario = {.banner_videos = false})
      : ClientTest(GetParam() == EditionId::kA ? kEditionA : kEditionB, std::move(scenario)) {}
};

}  // namespace test

#define FOR_BOTH_EDITIONS(Suite)                                     \
  INSTANTIATE_TEST_SUITE_P(                                          \
      Edition, Suite, testing::Values(EditionId::kA, EditionId::kB), \
      [](const auto& test) { return test.param == EditionId::kA ? "A" : "B"; })
