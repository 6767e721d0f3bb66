#pragma once

#include <chrono>
#include <cstdint>
#include <utility>

#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"

namespace api {

// Runs `work` on `thread`, unless that has been asked to stop by then.
template <typename Work>
void RunOn(ThreadId thread, Work work) {
  nbase::ThreadManager::PostTask(thread, [work = std::move(work)] {
    if (!nbase::IsStopRequested()) work();
  });
}

// The same, and then hands the result to `done` on the UI thread. Work that a stop has cut short
// reports nothing: its failure would only put an error on a screen that is going away.
template <typename Work, typename Done>
void RunOn(ThreadId thread, Work work, Done done) {
  RunOn(thread, [work = std::move(work), done = std::move(done)] {
    auto result = work();
    if (nbase::IsStopRequested()) return;
    nbase::ThreadManager::PostTask(kThreadUi, [done, result = std::move(result)] { done(result); });
  });
}

class Stopwatch {
 public:
  std::int64_t ElapsedMs() const {
    return std::chrono::duration_cast<nbase::Milliseconds>(nbase::Clock::now() - start_).count();
  }

 private:
  nbase::Clock::time_point start_ = nbase::Clock::now();
};

}  // namespace api
