#pragma once

#include <memory>

namespace ui {

// Puts off the deletion of windows, controls and widgets until none of their code can be on the
// stack. GUI thread.
class Reaper {
 public:
  // Held while a task, a message or an event is being handled.
  class Hold {
   public:
    Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();
  };

  // Deletes at once when no Kit runs.
  static void DeleteSoon(std::shared_ptr<void> object);

  // Does nothing while there is a Hold.
  static void Collect();
};

}  // namespace ui
