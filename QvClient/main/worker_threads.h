#pragma once

#include <array>
#include <memory>

#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"

namespace uthread {

const char* GetThreadName(ThreadId id);

// A worker that serves the tasks posted to its id.
class CCustomThread : public nbase::FrameworkThread {
 public:
  // With `stop_flag` a running task sees the stop mark as soon as the thread is destroyed.
  CCustomThread(ThreadId id, bool stop_flag);
  ~CCustomThread() override;

 private:
  void Init() override;
  void Cleanup() override;

  const ThreadId id_;
  const bool stop_flag_;
};

// By thread id; the entries of the ids that the UI thread serves stay empty.
using WorkerThreads = std::array<std::unique_ptr<CCustomThread>, kThreadCount>;

// False when a thread could not be started; the earlier ones keep running.
bool StartWorkerThreads(WorkerThreads& threads);

// Ends the workers in id order, each after the tasks that are already due.
void StopWorkerThreads(WorkerThreads& threads);

bool RegisterMainThread();
void UnregisterMainThread();

}  // namespace uthread
