#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "platform/base/message_loop.h"
#include "platform/base/weak_callback.h"

namespace nbase {

// One task that waits on the clock in the loop of the thread that arms it. Arming it again
// replaces the wait; cancelling or destroying it drops the task, so the task may use what owns it.
// One thread only.
class DelayedTask {
 public:
  DelayedTask() = default;
  DelayedTask(const DelayedTask&) = delete;
  DelayedTask& operator=(const DelayedTask&) = delete;

  void Arm(std::chrono::milliseconds delay, std::function<void()> task) {
    flag_.Cancel();
    armed_ = true;
    MessageLoop::Current()->PostTask(flag_.ToWeakCallback([this, task = std::move(task)] {
      armed_ = false;
      task();
    }),
                                     delay);
  }
  void Cancel() {
    flag_.Cancel();
    armed_ = false;
  }
  bool IsArmed() const { return armed_; }

 private:
  WeakCallbackFlag flag_;
  bool armed_ = false;
};

}  // namespace nbase
