#pragma once

#include <gmock/gmock.h>

#include <list>
#include <optional>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"
#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/scripted_server.h"

// The client's threads, and a TLS server that stands for every host. The test is the UI thread.
class ApiTest : public testing::Test {
 protected:
  static constexpr char kAccepted[] = R"({"code":"0000"})";

  ApiTest();
  ~ApiTest() override;

  // A completion that keeps the body for Answer().
  CDataCenter::Completion Keep();
  std::string Answer();
  // Returns once all that was posted to `thread` has run, and its completions too.
  void Drain(ThreadId thread);
  void StopWorkers() { workers_.clear(); }

  test::ReceivedRequest LastRequest() const { return server_.Requests().back(); }

  CDataCenter& api_ = CDataCenter::GetInstance();
  // Replace it before the first request.
  test::ScriptedServer::Script script_ = [](auto&) { return test::Reply::Http(200, kAccepted); };
  test::ScriptedServer server_{[this](auto& request) { return script_(request); },
                               test::ScriptedServer::Transport::kTls};

 private:
  class Worker : public nbase::FrameworkThread {
   public:
    explicit Worker(int id) : FrameworkThread("worker"), id_(id) {}
    ~Worker() override { Stop(); }

   private:
    void Init() override { nbase::ThreadManager::RegisterThread(id_); }
    void Cleanup() override { nbase::ThreadManager::UnregisterThread(); }

    const int id_;
  };

  nbase::MessageLoop loop_;
  std::list<Worker> workers_;
  std::optional<std::string> answer_;
};
