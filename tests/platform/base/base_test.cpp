/*
 * Exercises the message loop, threads found by id, weak callbacks and text conversion. The loop
 * tests post to a loop on the test's own thread and run it in place, while the thread tests reach
 * a worker through the id that it registers in Init and gives up in Cleanup. Tasks capture the
 * test's locals by reference, so the loop must have run, or the worker been stopped, before those
 * locals are read or go away.
 */
#include <gmock/gmock.h>

#include <latch>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/thread.h"
#include "platform/base/weak_callback.h"

namespace nbase {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr int kWorkerId = 7;

class Worker : public FrameworkThread {
 public:
  Worker() : FrameworkThread("a_name_longer_than_fifteen_bytes") {}
  // Stopped here because once the base destructor runs, virtual calls no longer reach the Init and
  // Cleanup below.
  ~Worker() override { Stop(); }

 private:
  void Init() override { ThreadManager::RegisterThread(kWorkerId); }
  void Cleanup() override { ThreadManager::UnregisterThread(); }
};

TEST(MessageLoop, RunsTasksInDueThenPostingOrderAndNeverEarly) {
  MessageLoop loop;
  std::vector<int> order;
  const auto start = Clock::now();
  loop.PostTask([&] { order.push_back(1); });
  loop.PostTask([&] { order.push_back(2); });
  // Posted before the 10 ms task but due after it, so due time has to win over posting order.
  loop.PostTask([&] { order.push_back(4); }, 400ms);
  loop.PostTask([&] { order.push_back(3); }, 10ms);
  EXPECT_TRUE(loop.RunUntil([&] { return order.size() == 4; }));
  EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
  EXPECT_GE(Clock::now() - start, 400ms);
}

TEST(MessageLoop, QuitEndsNestedRunsAndDropsLaterTasks) {
  MessageLoop loop;
  std::vector<std::string> steps;
  // The condition never holds, so only the quit can end this nested run. Quit is called before the
  // loop starts, yet both tasks posted ahead of it still run.
  loop.PostTask([&] { steps.push_back(loop.RunUntil([] { return false; }) ? "done" : "quit"); });
  loop.PostTask([&] { steps.push_back("inside the nested run"); });
  loop.Quit();
  loop.PostTask([&] { steps.push_back("too late"); });
  loop.Run();
  EXPECT_THAT(steps, ElementsAre("inside the nested run", "quit"));
}

TEST(Thread, ServesItsIdOnlyWhileItRuns) {
  EXPECT_FALSE(ThreadManager::PostTask(kWorkerId, [] {}));
  std::string name;
  {
    Worker worker;
    ASSERT_TRUE(worker.Start());
    EXPECT_FALSE(ThreadManager::IsCurrentThread(kWorkerId));
    // The worker is destroyed right after this post, so the name arrives only if stopping lets
    // queued tasks finish.
    EXPECT_TRUE(ThreadManager::PostTask(kWorkerId, [&] {
      if (ThreadManager::IsCurrentThread(kWorkerId)) name = FrameworkThread::CurrentName();
    }));
  }
  EXPECT_EQ(name, "a_name_longer_than_fifteen_bytes");
  EXPECT_FALSE(ThreadManager::PostTask(kWorkerId, [] {}));
}

TEST(Thread, RunningTaskSeesTheStopMark) {
  Worker worker;
  ASSERT_TRUE(worker.Start());
  std::latch running(1);
  ThreadManager::PostTask(kWorkerId, [&] {
    EXPECT_FALSE(IsStopRequested());
    running.count_down();
    while (!IsStopRequested()) std::this_thread::yield();
  });
  // Without this wait the stop mark could be set before the task's first check, which expects it
  // unset.
  running.wait();
  worker.RequestStop();
  worker.Stop();
}

TEST(WeakCallback, StopsWithItsOwnerAndSaysSo) {
  struct Adder : SupportWeakCallback {
    int Add(int a, int b) { return a + b; }
  };
  auto adder = std::make_unique<Adder>();
  // The copy outlives the original, yet must not keep the original's callbacks alive.
  const Adder copy = *adder;
  const WeakPtr<Adder> pointer = adder.get();
  const WeakCallback<std::function<int(int)>> add_two = Bind(&Adder::Add, adder.get(), 2);
  EXPECT_EQ(add_two(3), 5);
  EXPECT_EQ(pointer.get(), adder.get());
  adder.reset();
  EXPECT_TRUE(add_two.Expired());
  // An expired call gives the result type's empty value: 0 here, not 3 + 2.
  EXPECT_EQ(add_two(3), 0);
  EXPECT_FALSE(pointer);
}

TEST(WeakCallback, CancelDropsOnlyEarlierCallbacks) {
  WeakCallbackFlag flag;
  const auto earlier = flag.ToWeakCallback([] { return true; });
  flag.Cancel();
  EXPECT_FALSE(earlier());
  EXPECT_TRUE(flag.ToWeakCallback([] { return true; })());
}

TEST(Text, ConvertsAndCutsWithoutBreakingCharacters) {
  EXPECT_EQ(Utf8ToWide("剧😀"), u"剧😀");
  EXPECT_EQ(WideToUtf8(u"剧😀"), "剧😀");
  EXPECT_EQ(Utf8ToWide("a\xFFz"), u"a\uFFFDz");
  // Only a high surrogate directly followed by a low one makes a character, so each of these three
  // stray units becomes one U+FFFD.
  EXPECT_EQ(WideToUtf8(WString{0xD83D, u'z', 0xDE00, 0xD83D}), "\uFFFDz\uFFFD\uFFFD");
  // The emoji takes two units. A limit of 2 would split it, so the cut falls back to 1; a limit of
  // 3 fits it whole.
  EXPECT_EQ(CutText(u"a😀b", 2), u"a");
  EXPECT_EQ(CutText(u"a😀b", 3), u"a😀");
}

}  // namespace
}  // namespace nbase
