#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace os {

// From now on SIGTERM and SIGINT don't end the process; each waits for a TerminationWatcher.
void CatchTerminationSignals();

// Reports the caught signals, earlier ones too, on a thread of its own. One at a time.
class TerminationWatcher {
 public:
  explicit TerminationWatcher(std::function<void()> on_signal);
  ~TerminationWatcher();

 private:
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};

}  // namespace os
