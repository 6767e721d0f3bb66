/*
 * Brings the client up and down inside the test's process. Launch() builds a Run from the
 * switches, Start() then waits for a control to appear, and Stop() asks the main frame to exit,
 * waits for the loop's stop request and destroys the Run. Between these calls the loop turns only
 * while a helper such as WaitFor() runs it on the test's thread. main_frame() and WaitForExit()
 * dereference the Run, so they need a launched client.
 */
#include "tests/support/client/client_test.h"

#include <glog/logging.h>

#include <boost/json/parse.hpp>
#include <cstdlib>

#include "QvClient/data/login/user.h"
#include "QvClient/edition/edition_pages.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/client_services.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/launch_command.h"
#include "QvClient/main/main_thread.h"
#include "QvClient/main/run_client.h"
#include "QvClient/pipe/pipe_server.h"
#include "QvClient/pipe/single_instance.h"
#include "platform/base/thread.h"
#include "platform/os/folders.h"
#include "utility/file_system.h"

namespace test {
namespace {

LaunchCommand ParseSwitches(const std::vector<std::string>& switches) {
  // Laid out like argv, with the program's name at index 0: one switch gives a count of 2. The
  // pointers borrow the strings in `switches`, which outlive the call.
  std::vector<const char*> arguments = {"client"};
  for (const std::string& text : switches) arguments.push_back(text.c_str());
  return LaunchCommand::Parse(static_cast<int>(arguments.size()), arguments.data());
}

}  // namespace

// What RunClient does, except that the test runs the loop.
struct ClientTest::Run {
  explicit Run(const LaunchCommand& command) : services(command) { thread.Init(); }
  // The body runs before any member is destroyed, so Cleanup still finds the loop, the services
  // and the pipe server.
  ~Run() { thread.Cleanup(); }

  // The order of the members matters: `thread` is built from pipe_server and parts of services, so
  // it comes last and is destroyed first.
  CInstanceLock lock;
  CPipeServer pipe_server{GetPipePath(), &DeliverForwardedCommand};
  CClientServices services;
  nbase::MessageLoop loop;
  MainThread thread{ByEdition(kEditionAPages, kEditionBPages), pipe_server, services.downloads(),
                    services.play()};
};

ClientTest::ClientTest(const Edition& edition, local_service::Scenario scenario)
    : service_(std::move(scenario)), launcher_([this](const os::Command& command) {
        std::lock_guard lock(launched_mutex_);
        launched_.push_back(command);
        // The command is on the list even when FailLaunches() makes its start fail.
        return !launches_fail_;
      }) {
  SetEdition(edition);
  UseOffscreenPlatform();
}

ClientTest::~ClientTest() {
  // Comes first so that the log checked below covers the shutdown too, and the client ends while
  // the service and the desktop still stand.
  Stop();
  // Every figure and look that a window asked the theme for was there.
  EXPECT_THAT(Log(), testing::Not(testing::HasSubstr(" gives no "))) << "A class lacks it.";
}

void ClientTest::Start(const std::vector<std::string>& switches) {
  Launch(switches);
  EXPECT_TRUE(WaitForControl("all_category_opt")) << "The client did not come up:\n" << Log();
}

void ClientTest::StartSignedIn(const std::string& phone) {
  Start();
  SignIn(phone);
}

void ClientTest::Launch(const std::vector<std::string>& switches) {
  CHECK(!run_) << "The client is running already.";
  run_ = std::make_unique<Run>(ParseSwitches(switches));
  CHECK(run_->thread.main_window());
}

void ClientTest::Stop() {
  // The destructor calls this again after a test that stopped the client itself, so a second call
  // must do nothing.
  if (!run_) return;
  main_frame().Exit();
  EXPECT_TRUE(WaitForExit());
  run_.reset();
}

void ClientTest::Restart() {
  Stop();
  Start();
}

bool ClientTest::WaitForExit() {
  return WaitFor([this] { return run_->loop.IsStopRequested(); });
}

void ClientTest::SignIn(const std::string& phone) {
  const std::string token = service_.SignIn(phone);
  CEventHub::GetInstance().Notify(AppEvent::kLoginWindowDone, {.token = token});
  // Compares with this very token, so one left from an earlier sign-in does not end the wait.
  EXPECT_TRUE(WaitFor([&] { return GetLoginToken() == token; }));
}

CMainFrame& ClientTest::main_frame() const {
  return static_cast<CMainFrame&>(*run_->thread.main_window());
}

HWND ClientTest::main_window() const {
  return main_frame().GetHWND();
}

std::vector<os::Command> ClientTest::Launched() const {
  std::lock_guard lock(launched_mutex_);
  return launched_;
}

std::vector<UsageEvent> ClientTest::UsageEvents(std::string_view name) const {
  std::vector<UsageEvent> events;
  for (const std::string& body : service_.UsageEvents()) {
    // Each body has to be an object whose "data" holds strings; its pairs become the event.
    const boost::json::value json = boost::json::parse(body);
    UsageEvent event;
    for (const auto& key : json.at("data").as_object()) {
      event.emplace(key.key(), key.value().as_string());
    }
    // An event without an "arg1" gets an empty one here, so it can match only an empty name.
    if (event["arg1"] == name) events.push_back(std::move(event));
  }
  return events;
}

UsageEvent ClientTest::WaitForUsageEvent(std::string_view name) const {
  if (WaitFor([&] { return !UsageEvents(name).empty(); })) return UsageEvents(name).front();
  ADD_FAILURE() << "The service got no " << name;
  return {};
}

bool ClientTest::WaitForRequest(std::string_view url_text, std::size_t count) const {
  return WaitFor([&] { return service_.Requests(url_text).size() >= count; });
}

std::filesystem::path ClientTest::DataFolder() const {
  return os::DataFolder();
}

std::string ClientTest::Log() const {
  // glog writes the lines of the higher levels into the INFO file as well, so this one file is
  // enough.
  return ReadFile(utility::fs::FileSystem::get_log_dir() + EditionName(u"-INFO.log"));
}

void ClientTest::Screenshot(const std::string& name) const {
  const char* folder = std::getenv("QV_SCREENSHOTS");
  if (!folder) return;
  const std::string file = name + "-" + std::string(GetEdition().theme_variant) + ".png";
  EXPECT_TRUE(SaveScreenshot(main_window(), std::filesystem::path(folder) / file));
}

bool WaitForThreads(std::initializer_list<ThreadId> threads) {
  for (const ThreadId thread : threads) {
    // Shared, because a marker that comes back after the patience ran out still sets it.
    const auto back = std::make_shared<bool>(false);
    // The next thread gets its marker only after this one's has come back. With {a, b}, what a's
    // tasks handed to b is therefore queued ahead of b's marker.
    const bool posted = nbase::ThreadManager::PostTask(
        thread, [back] { nbase::ThreadManager::PostTask(kThreadUi, [back] { *back = true; }); });
    // A refused post fails at once, since no marker would ever come back.
    if (!posted || !WaitFor([&] { return *back; })) return false;
  }
  return true;
}

}  // namespace test
