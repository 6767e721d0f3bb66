#pragma once

#include <atomic>

namespace os {

// For tests that fail one operation on purpose: counts the operations down to the `nth` from the
// moment it is armed, counting from 1, and fires once there; disarmed (0), it never fires. Any
// thread.
class FaultCountdown {
 public:
  void Arm(int nth) { left_ = nth; }

  // Called once per operation; true for the one that is to fail.
  bool Fires() {
    int left = left_.load();
    while (left > 0 && !left_.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
  }

 private:
  std::atomic<int> left_{0};
};

}  // namespace os
