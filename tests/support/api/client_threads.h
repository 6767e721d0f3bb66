#pragma once

#include <list>

#include "platform/base/thread.h"

namespace test {

// The client's threads, each running, with the test's own thread as the UI thread. Ending them
// shuts the data centre down first, so that none of its work is left on a thread that is gone.
class ClientThreads {
 public:
  ClientThreads();
  ~ClientThreads();
  ClientThreads(const ClientThreads&) = delete;
  ClientThreads& operator=(const ClientThreads&) = delete;

  // Ends the worker threads early; the UI thread stays registered.
  void StopWorkers() { workers_.clear(); }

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
};

}  // namespace test
