#include <gmock/gmock.h>

#include <atomic>

#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/history_interface.h"
#include "QvClient/main/launch_command.h"
#include "QvClient/main/worker_threads.h"
#include "tests/support/main/environment.h"

namespace {

using nbase::ThreadManager;
using testing::ElementsAre;

TEST(EventHubTest, OnlyALiveSubscriberCanStopADelivery) {
  auto& hub = CEventHub::GetInstance();
  nbase::WeakCallbackFlag gone;
  const nbase::WeakCallbackFlag alive;
  std::vector<int> seen;
  hub.Subscribe(AppEvent::kPlaySeek, gone.ToWeakCallback([](int) { return false; }));
  hub.Subscribe(AppEvent::kPlaySeek, alive.ToWeakCallback([](int second) { return second > 0; }));
  hub.Subscribe(AppEvent::kPlaySeek, alive.ToWeakCallback([&](int n) { seen.push_back(n); }));

  EXPECT_FALSE(hub.Notify(AppEvent::kPlaySeek, 1));
  gone.Cancel();
  EXPECT_TRUE(hub.Notify(AppEvent::kPlaySeek, 2));
  EXPECT_FALSE(hub.Notify(AppEvent::kPlaySeek, 0));
  EXPECT_TRUE(hub.Notify(AppEvent::kPlayRate, 3));
  EXPECT_THAT(seen, ElementsAre(2));
}

TEST(EventHubTest, ASubscriberMaySubscribe) {
  auto& hub = CEventHub::GetInstance();
  const nbase::WeakCallbackFlag owner;
  int late_calls = 0;
  hub.Subscribe(AppEvent::kLogout, owner.ToWeakCallback([&] {
    hub.Subscribe(AppEvent::kLogout, owner.ToWeakCallback([&] { ++late_calls; }));
  }));
  hub.Notify(AppEvent::kLogout);
  hub.Notify(AppEvent::kLogout);
  EXPECT_EQ(late_calls, 1);
}

struct FakeHistory : CHistoryInterface {
  FakeHistory() { registration.Register<CHistoryInterface>(this); }
  bool GetDramaHistory(std::int64_t, std::string&, int&) const override { return false; }

  CInterfaceRegistration registration;
};

TEST(InterfaceComponentTest, ANameBelongsToItsFirstOwnerForGood) {
  auto& registry = CInterfaceComponent::GetInstance();
  {
    FakeHistory first;
    { FakeHistory second; }
    EXPECT_EQ(registry.GetHistoryInterface(), &first);

    EXPECT_TRUE(registry.Register("player", &first));
    EXPECT_EQ(registry.GetPlayerInterface(), nullptr) << "It is no player.";
    registry.Unregister("player");
  }
  EXPECT_EQ(registry.GetHistoryInterface(), nullptr);
  const FakeHistory late;
  EXPECT_EQ(registry.GetHistoryInterface(), nullptr);
  EXPECT_FALSE(registry.Unregister("unknown"));
  registry.Reset();
}

TEST(WorkerThreadsTest, StoppingCutsDownloadsShortButFinishesOtherWork) {
  uthread::WorkerThreads workers;
  ASSERT_TRUE(uthread::StartWorkerThreads(workers));
  std::string name;
  std::atomic<int> downloads_ended = 0;
  ThreadManager::PostTask(kThreadDefault, [&] { name = nbase::FrameworkThread::CurrentName(); });
  for (const ThreadId id : {kThreadLargeFile, kThreadVideoDownload}) {
    ThreadManager::PostTask(id, [&] {
      while (!nbase::IsStopRequested()) std::this_thread::yield();
      ++downloads_ended;
    });
  }
  uthread::StopWorkerThreads(workers);
  EXPECT_EQ(name, "QvClient_DEFAULT");
  EXPECT_EQ(downloads_ended, 2);
  EXPECT_FALSE(ThreadManager::PostTask(kThreadNet, [] {}));
}

TEST(LaunchCommandTest, BecomesTheMessageForTheRunningInstance) {
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::vector<const char*> arguments;
    ipc::CommonIPCMessage message;
    LaunchMode mode = LaunchMode::kNormal;
  } cases[] = {
      {{"", "--mode=autorun"}, {"open"}, LaunchMode::kAutorun},
      {{"", "--mode=uninstaller"}, {"get_uninstaller_cancel_vip"}},
      {{"", "--mode=fsopen", "--file=/a b"}, {"play", "/a b"}, LaunchMode::kOpenFile},
      {{"", "--mode=fsopen", "--file=\"/a\""}, {"play", "/a"}, LaunchMode::kOpenFile},
      {{"", "--mode=fsopen", "--file=\"a"}, {"play", here + "/\"a"}, LaunchMode::kOpenFile},
      {{"", "--mode=fsopen", "--file=\"\""}, {"open"}},
      {{"", "--file=/a"}, {"open"}},
  };
  for (const auto& [arguments, message, mode] : cases) {
    SCOPED_TRACE(arguments.back());
    const auto command = LaunchCommand::Parse(std::ssize(arguments), arguments.data());
    EXPECT_EQ(ipc::serialize(command.ToMessage()), ipc::serialize(message));
    EXPECT_EQ(command.GetLaunchMode(), mode);
  }
}

TEST(LaunchCommandTest, FindsTheSubChannelInTheInstallersName) {
  const std::pair<WString, std::string> cases[] = {{u" \"/my_files/pkg_77.exe\" /S ", "77"},
                                                   {u"\"/pkg_12345\"", "12345"},
                                                   {u"pkg_.exe", ""},
                                                   {u"pkg_.exe /S", ""},
                                                   {u"pkg.exe", ""},
                                                   {u"", ""}};
  for (const auto& [line, id] : cases) EXPECT_EQ(ParseSubChannelId(line), id);
}

}  // namespace
