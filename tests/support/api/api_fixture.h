#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "tests/support/api/client_threads.h"
#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/scripted_server.h"

// The client's threads, and a TLS server that stands for every host. The test is the UI thread.
class ApiTest : public testing::Test {
 protected:
  static constexpr char kAccepted[] = R"({"code":"0000"})";

  ApiTest();
  ~ApiTest() override;

  // Keeps a text for Answer(). As a request's completion it keeps the body that came, and an
  // empty text for a failure.
  class Keeper {
   public:
    explicit Keeper(std::function<void(const std::string&)> keep) : keep_(std::move(keep)) {}
    void operator()(const std::string& text) const { keep_(text); }
    operator CDataCenter::Completion() const {
      return CDataCenter::Parsed(CDataCenter::ReadText,
                                 [keep = keep_](const api::Reply<std::string>& reply) {
                                   keep(reply.record() ? *reply.record() : std::string());
                                 });
    }

   private:
    std::function<void(const std::string&)> keep_;
  };
  Keeper Keep();
  std::string Answer();
  // Returns once all that was posted to `thread` has run, and its completions too.
  void Drain(ThreadId thread);
  void StopWorkers() { threads_.StopWorkers(); }

  test::ReceivedRequest LastRequest() const { return server_.Requests().back(); }

  CDataCenter& api_ = CDataCenter::GetInstance();
  // Replace it before the first request.
  test::ScriptedServer::Script script_ = [](auto&) { return test::Reply::Http(200, kAccepted); };
  test::ScriptedServer server_{[this](auto& request) { return script_(request); },
                               test::ScriptedServer::Transport::kTls};

 private:
  test::ClientThreads threads_;
  std::optional<std::string> answer_;
};
