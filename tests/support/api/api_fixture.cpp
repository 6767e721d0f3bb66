/*
 * Points the client at the scripted server and hands asynchronous answers to the test one at a
 * time: Keep() makes a callback that stores a text, and Answer() waits for it.
 */
#include "tests/support/api/api_fixture.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "utility/client.h"

using nbase::ThreadManager;

ApiTest::ApiTest() {
  SetEdition(kEditionB);
  CQvClientEnvManager::GetInstance().Reset();
  utility::client::WriteClientID("DEVICE");
  test::UseServiceConfig({{"api_base", server_.Url()},
                          {"danmu_host", server_.Url()},
                          {"tracking_host", server_.Url()},
                          {"upload_host", server_.Url()},
                          {"signing_secret", "secret"}});
}

ApiTest::~ApiTest() = default;

ApiTest::Keeper ApiTest::Keep() {
  return Keeper([this](const std::string& body) {
    EXPECT_TRUE(ThreadManager::IsCurrentThread(kThreadUi));
    answer_ = body;
  });
}

std::string ApiTest::Answer() {
  EXPECT_TRUE(test::WaitFor([this] { return answer_.has_value(); }));
  // Taking the text empties the slot, so the next Answer() waits for a new one instead of
  // returning this one again.
  return std::exchange(answer_, std::nullopt).value_or("no completion");
}

void ApiTest::Drain(ThreadId thread) {
  ThreadManager::PostTask(
      thread, [done = Keep()] { ThreadManager::PostTask(kThreadUi, [done] { done("drained"); }); });
  EXPECT_EQ(Answer(), "drained");
}
