#include <unistd.h>

#include <future>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/run_client.h"
#include "QvClient/pipe/pipe_client.h"
#include "QvClient/pipe/pipe_server.h"
#include "QvClient/pipe/single_instance.h"
#include "tests/support/client/client_test.h"

namespace {

using namespace std::string_literals;

std::string ReplyOf(os::LocalSocket& socket) {
  return socket.Receive(100, test::kPatience).value_or("<none>");
}

std::string Ask(const std::string& request) {
  auto socket = os::LocalSocket::Connect(GetPipePath());
  return socket && socket->Send(request) ? ReplyOf(*socket) : "<refused>";
}

TEST(PipeServerTest, KeepsAnEarlyRequestAndRefusesClientsOnceStopped) {
  const CInstanceLock lock;
  EXPECT_FALSE(lock.IsAnotherInstanceRunning());
  EXPECT_TRUE(CInstanceLock().IsAnotherInstanceRunning());

  CPipeServer server(GetPipePath(), &DeliverForwardedCommand);
  auto early = os::LocalSocket::Connect(GetPipePath());
  ASSERT_TRUE(early && early->Send("{}"));
  auto serving = std::async(std::launch::async, [&] { return server.Init(); });
  EXPECT_EQ(ReplyOf(*early), "ERROR\0"s) << "There is no main window.";
  server.Stop();
  EXPECT_TRUE(serving.get());
  EXPECT_EQ(Ask("{}"), "<refused>");
}

// More than the socket takes in one message: the line says how much of it went.
TEST(PipeServerTest, AWriteThatFailsSaysHowMuchWent) {
  const CInstanceLock lock;
  const CPipeServer never_serving(GetPipePath(), &DeliverForwardedCommand);
  CPipeClient client;
  ASSERT_TRUE(client.Open(GetPipePath()));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(client.Write(std::string(4 * 1024 * 1024, 'x')));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr(" msg length=4194304 written 0"));
}

TEST(PipeServerTest, AStalledInstanceDoesNotHangALaunch) {
  const CInstanceLock lock;
  const CPipeServer never_serving(GetPipePath(), &DeliverForwardedCommand);
  EXPECT_TRUE(ForwardToRunningInstance("{}"));
}

// Both would open the same store and download folder.
TEST(PipeServerTest, AClientWithAnotherRuntimeFolderFindsTheOneUsingItsData) {
  const CInstanceLock first;
  ASSERT_FALSE(first.IsAnotherInstanceRunning());
  const std::string first_pipe = GetPipePath();
  const CPipeServer never_serving(first_pipe, &DeliverForwardedCommand);
  const std::string runtime = test::Home() / "other runtime";
  for (const char* value : {runtime.c_str(), static_cast<const char*>(nullptr)}) {
    value ? setenv("XDG_RUNTIME_DIR", value, 1) : unsetenv("XDG_RUNTIME_DIR");
    ASSERT_NE(GetPipePath(), first_pipe);
    const CInstanceLock second;
    EXPECT_TRUE(second.IsAnotherInstanceRunning());
    EXPECT_TRUE(second.IsHeldInDataFolderOnly());
    EXPECT_EQ(second.pipe_path(), first_pipe);
    EXPECT_FALSE(ForwardToRunningInstance("{}"));
    EXPECT_TRUE(ForwardToRunningInstance("{}", second.pipe_path()));
  }
}

TEST(PipeServerTest, TalksToNoOtherUser) {
  constexpr uid_t kNobody = 65534;
  permissions(test::Home(), std::filesystem::perms::all);
  const std::string path = test::Home() / "pipe";
  if (geteuid() != 0 || seteuid(kNobody) != 0) GTEST_SKIP() << "Only root can act as two users.";
  CPipeServer server(path, &DeliverForwardedCommand);
  auto stranger = os::LocalSocket::Connect(path);
  ASSERT_EQ(seteuid(0), 0);
  ASSERT_TRUE(stranger && stranger->Send("{}"));
  EXPECT_FALSE(os::LocalSocket::Connect(path)) << "The stranger opened that pipe.";

  const auto serving = std::async(std::launch::async, [&] { server.Init(); });
  EXPECT_EQ(ReplyOf(*stranger), "<none>");
  server.Stop();
}

using PipeTest = test::ClientTest;

TEST_F(PipeTest, AnswersOneRequestOfLimitedSizeOnEachConnection) {
  Start();
  const auto silent = os::LocalSocket::Connect(GetPipePath());
  os::LocalSocket::Connect(GetPipePath());  // Hangs up at once.
  EXPECT_EQ(Ask(std::string(4096, ' ')), "OK\0"s);
  EXPECT_EQ(Ask(std::string(4097, ' ')), "<none>");

  main_frame().Hide();
  auto socket = os::LocalSocket::Connect(GetPipePath());
  ASSERT_TRUE(socket->Send("{\"cmd\":\"open\"}\0rubbish"s));
  EXPECT_EQ(ReplyOf(*socket), "OK\0"s);
  socket->Send("{}");
  EXPECT_EQ(ReplyOf(*socket), "<none>");
  EXPECT_TRUE(test::WaitFor([&] { return main_frame().IsVisible(); }));
}

}  // namespace
