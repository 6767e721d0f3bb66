/*
 * Runs a server on a thread of its own and checks that a silent client is dropped and the next one
 * still gets its answer.
 */
#include "platform/os/local_socket.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/main/environment.h"

namespace {

TEST(LocalServerTest, HangsUpOnAClientThatSaysNothingInTime) {
  const std::string path = test::Home() / "socket";
  const auto server = os::LocalServer::Listen(path);
  ASSERT_TRUE(server);
  std::thread serving([&] {
    server->Serve(100, std::chrono::milliseconds(200),
                  [](const std::string& request) { return "re: " + request; });
  });

  auto silent = os::LocalSocket::Connect(path);
  ASSERT_TRUE(silent);
  EXPECT_FALSE(silent->Receive(100, test::kPatience));
  // Receive also fails when patience runs out, so it is the failing Send that shows the hang-up.
  EXPECT_FALSE(silent->Send("late")) << "The connection is still open.";

  auto prompt = os::LocalSocket::Connect(path);
  ASSERT_TRUE(prompt && prompt->Send("open"));
  EXPECT_EQ(prompt->Receive(100, test::kPatience), "re: open");
  // Stop must come before join, which waits for Serve to return.
  server->Stop();
  serving.join();
}

}  // namespace
