#include "platform/base/delayed_task.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock_for_tests.h"

namespace nbase {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class DelayedTaskTest : public testing::Test {
 protected:
  DelayedTaskTest() { ResetClockForTest(); }
  ~DelayedTaskTest() override { ResetClockForTest(); }

  // Moves the clock on and runs what has come due, without waiting for the time.
  void Pass(Milliseconds time) {
    Clock::MoveAhead(time);
    loop_.RunDueTasks();
  }

  MessageLoop loop_;
  std::vector<std::string> ran_;
};

TEST_F(DelayedTaskTest, RunsOnceAtItsTimeAndArmingAgainReplacesTheWait) {
  DelayedTask task;
  task.Arm(500ms, [&] { ran_.push_back("first"); });
  Pass(499ms);
  EXPECT_TRUE(task.IsArmed());
  task.Arm(500ms, [&] { ran_.push_back("second"); });
  Pass(499ms);  // Well past the first wait.
  EXPECT_THAT(ran_, IsEmpty());
  Pass(1ms);
  EXPECT_THAT(ran_, ElementsAre("second"));
  EXPECT_FALSE(task.IsArmed());
  Pass(10s);
  EXPECT_THAT(ran_, ElementsAre("second"));
}

TEST_F(DelayedTaskTest, TaskMayArmItselfAgain) {
  DelayedTask tick;
  std::function<void()> step = [&] {
    ran_.push_back("tick");
    if (ran_.size() < 3) tick.Arm(1s, step);
  };
  tick.Arm(1s, step);
  for (int second = 0; second < 5; ++second) Pass(1s);
  EXPECT_THAT(ran_, ElementsAre("tick", "tick", "tick"));
  EXPECT_FALSE(tick.IsArmed());
}

TEST_F(DelayedTaskTest, CancellingOrDestroyingItDropsTheTask) {
  DelayedTask cancelled;
  cancelled.Arm(100ms, [&] { ran_.push_back("cancelled"); });
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.IsArmed());

  // The task uses its owner, as a member's task does; it must not run once the owner is gone.
  struct Owner {
    std::vector<std::string>& ran;
    DelayedTask task;
  };
  auto owner = std::make_unique<Owner>(ran_);
  owner->task.Arm(100ms, [owner = owner.get()] { owner->ran.push_back("gone"); });
  owner.reset();

  Pass(1s);
  EXPECT_THAT(ran_, IsEmpty());
  cancelled.Arm(100ms, [&] { ran_.push_back("armed again"); });
  Pass(100ms);
  EXPECT_THAT(ran_, ElementsAre("armed again"));
}

}  // namespace
}  // namespace nbase
