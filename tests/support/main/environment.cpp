/*
 * Runs the tests, each in a temporary home of its own, and gives them ways to wait and to move
 * time on. The listener that main() adds makes the home before a test's fixture is built and
 * removes it after the fixture is gone. WaitFor() and WaitForWhileBusy() share one poll, which
 * turns the thread's message loop for the first and only sleeps for the second.
 */
#include "tests/support/main/environment.h"

#include <glog/logging.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/clock_for_tests.h"
#include "platform/base/message_loop.h"
#include "platform/base/weak_callback.h"

namespace test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kPollInterval{5};

fs::path home;

class TemporaryHome : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    // What an earlier test moved on is not carried into this one.
    nbase::ResetClockForTest();
    // Short, because a socket's path holds only 108 bytes.
    char name[] = "/tmp/qv-XXXXXX";
    // mkdtemp writes the final name over the X's, so `name` has to be a writable array.
    PCHECK(mkdtemp(name));
    home = name;
    setenv("HOME", name, 1);
    for (const auto& [variable, folder] : {std::pair{"XDG_DATA_HOME", "data"},
                                           {"XDG_STATE_HOME", "state"},
                                           {"XDG_CONFIG_HOME", "config"},
                                           {"XDG_CACHE_HOME", "cache"},
                                           {"XDG_RUNTIME_DIR", "run"}}) {
      fs::create_directory(home / folder);
      // The XDG specification wants the runtime folder open to its owner alone; the other folders
      // get the same mode.
      fs::permissions(home / folder, fs::perms::owner_all);
      setenv(variable, (home / folder).c_str(), 1);
    }
  }

  void OnTestEnd(const testing::TestInfo&) override {
    std::error_code ignored;
    fs::remove_all(home, ignored);
  }
};

// Tests make no sound, and reach neither the tray nor the screensaver of whoever runs them.
void LeaveTheDesktopAlone() {
  setenv("ALSA_CONFIG_PATH", (BinFolder() / "silent_alsa.conf").c_str(), 1);
  setenv("PULSE_SERVER", "unix:/nonexistent", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace

const fs::path& Home() {
  return home;
}

fs::path BinFolder() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ReadFile(const fs::path& path) {
  std::ostringstream content;
  // A file that did not open adds nothing to `content`, so it reads the same as an empty one.
  content << std::ifstream(path, std::ios::binary).rdbuf();
  return content.str();
}

void WriteFile(const fs::path& path, std::string_view content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

namespace {

bool Poll(const std::function<bool()>& condition, std::chrono::milliseconds limit,
          nbase::MessageLoop* loop) {
  // Patience is real time, whatever the tasks' clock does meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is asked before the time, so one that already holds succeeds even with a limit
  // of zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    bool waited = false;
    if (loop) {
      // If RunUntil returns before the task has run, the task stays queued. The end of `scope`
      // cancels it, so it cannot write to a `waited` that is gone.
      const nbase::WeakCallbackFlag scope;
      loop->PostTask(scope.ToWeakCallback([&] { waited = true; }), kPollInterval);
      loop->RunUntil([&] { return waited; });
    }
    // Keeps the poll from spinning when there is no loop or the loop returned early.
    if (!waited) std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  return Poll(condition, limit, nbase::MessageLoop::Current());
}

bool WaitForWhileBusy(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  return Poll(condition, limit, nullptr);
}

void AdvanceClock(std::chrono::milliseconds time) {
  const auto until = nbase::Clock::now() + time;
  nbase::MessageLoop* loop = nbase::MessageLoop::Current();
  if (!loop) return nbase::Clock::MoveAhead(until - nbase::Clock::now());
  // Behind what is due now, and so also behind what those tasks post without a delay.
  const auto run_due = [loop] {
    bool ran = false;
    const nbase::WeakCallbackFlag scope;
    loop->PostTask(scope.ToWeakCallback([&] { ran = true; }));
    loop->RunUntil([&] { return ran; });
  };
  run_due();
  // The next due time is read afresh after each step, because a task may post another. With a
  // timer of 1000 ms and a `time` of 2500 ms, the clock stops at 1000 and 2000.
  for (auto next = loop->NextDueTime(); next && *next <= until; next = loop->NextDueTime()) {
    nbase::Clock::MoveAhead(*next - nbase::Clock::now());
    run_due();
  }
  // Covers what is left after the last due task, 500 ms in that example.
  nbase::Clock::MoveAhead(until - nbase::Clock::now());
  run_due();
}

}  // namespace test

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  test::LeaveTheDesktopAlone();
  // The list of listeners takes ownership of this one.
  testing::UnitTest::GetInstance()->listeners().Append(new test::TemporaryHome);
  return RUN_ALL_TESTS();
}
