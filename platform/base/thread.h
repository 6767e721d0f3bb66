#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/base/message_loop.h"

namespace nbase {

// Lets work name a thread by its id. Any thread.
class ThreadManager {
 public:
  // Registers the calling thread's loop; one thread may serve several ids. False when the id is
  // taken or the thread has no loop.
  static bool RegisterThread(int id);

  // Removes every id of the calling thread. Call it before the thread's loop is destroyed.
  static void UnregisterThread();

  static bool IsCurrentThread(int id);

  // False, and the task is dropped, when no thread has that id.
  static bool PostTask(int id, Task task);
  static bool PostDelayedTask(int id, Task task, Milliseconds delay);

  // Raises the stop mark of the thread that has that id, if any.
  static void RequestStop(int id);
};

// A named thread that runs a message loop.
class FrameworkThread {
 public:
  explicit FrameworkThread(std::string name);
  FrameworkThread(const FrameworkThread&) = delete;
  FrameworkThread& operator=(const FrameworkThread&) = delete;
  // A class that overrides Cleanup calls Stop in its own destructor.
  virtual ~FrameworkThread();

  // Returns once Init has run on the new thread. False when no thread could be created.
  bool Start();

  // Raises the stop mark at once, for a running task to see.
  void RequestStop();

  // Lets the tasks that are already due run, then waits for the thread to end.
  void Stop();

  // Runs Init, the loop and Cleanup on the calling thread, until a task quits the loop.
  void RunOnCurrentThread();

  // The calling thread's whole name; the system keeps only 15 bytes of it.
  static const std::string& CurrentName();

 protected:
  virtual void Init() {}
  virtual void Cleanup() {}

 private:
  void Main(const Task& on_ready);

  const std::string name_;
  std::thread thread_;
  std::mutex mutex_;
  MessageLoop* loop_ = nullptr;  // Guarded by mutex_; lives on the thread's stack.
};

}  // namespace nbase
