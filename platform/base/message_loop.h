#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/base/clock.h"

namespace nbase {

using Task = std::function<void()>;
using Milliseconds = std::chrono::milliseconds;

class MessageLoop;

// How a loop waits. The window kit supplies one that also serves the window system.
class MessagePump {
 public:
  virtual ~MessagePump() = default;

  // Calls loop.RunDueTasks() whenever a task is due, until `done` answers true. Runs may nest.
  virtual void Run(MessageLoop& loop, const std::function<bool()>& done) = 0;

  // Any thread: a task was posted.
  virtual void Wake() = 0;

  // Runs before each task.
  virtual void WillRunTask() {}
};

// The task queue of the thread that constructs it. Tasks run one at a time: by due time, and in
// posting order where that is equal.
class MessageLoop {
 public:
  MessageLoop();
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;
  ~MessageLoop();

  // The calling thread's loop, or null.
  static MessageLoop* Current();

  // Null restores the default pump. Not while the loop runs.
  void SetPump(std::unique_ptr<MessagePump> pump);

  // Runs until the loop quits.
  void Run();

  // Runs until `done` answers true, also from inside a task. False when the loop quit instead;
  // a quit ends every nested run.
  bool RunUntil(const std::function<bool()>& done);

  // For pumps: runs the tasks that were due on entry, and answers when the next one is.
  std::optional<Clock::time_point> RunDueTasks();

  // When the first task is due, or nothing when none waits. Any thread.
  std::optional<Clock::time_point> NextDueTime();

  // The rest may be called from any thread.

  void PostTask(Task task, Milliseconds delay = {});

  // Quits behind the tasks that are already due. Later ones never run.
  void Quit();

  // The stop mark asks a long task to give up. Quitting raises it; RequestStop does so at once.
  void RequestStop() { stop_requested_ = true; }
  bool IsStopRequested() const { return stop_requested_; }

 private:
  Task TakeTask(Clock::time_point due_by);

  std::mutex mutex_;
  std::multimap<Clock::time_point, Task> tasks_;
  std::unique_ptr<MessagePump> pump_;
  std::atomic<bool> stop_requested_ = false;
  bool quit_ = false;
};

// Whether the calling thread's loop has been asked to stop.
bool IsStopRequested();

}  // namespace nbase
