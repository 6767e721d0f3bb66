#pragma once

#include <optional>
#include <string>

#include "platform/os/file.h"

// One instance of an edition runs for each user. It holds a lock, which ends with the process
// however that ends, and listens on a pipe; both lie in the user's runtime folder.
class CInstanceLock {
 public:
  CInstanceLock();

  // False too when the lock could not be made at all: that is no reason not to start.
  bool IsAnotherInstanceRunning() const { return held_by_another_; }

 private:
  std::optional<os::File> file_;
  bool held_by_another_ = false;
};

std::string GetPipePath();

// False when no instance took the message.
bool ForwardToRunningInstance(const std::string& text);
