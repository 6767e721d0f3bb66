/*
 * Queues tasks from any thread by due time and runs them on the one thread that built the loop.
 * PostTask files a task under mutex_ and wakes the pump; the pump calls RunDueTasks, which takes
 * tasks out one by one and runs them with the lock released, so a task may post or run the loop
 * again. quit_ is set by a task on the loop's own thread, so it needs no lock.
 */
#include "platform/base/message_loop.h"

#include <glog/logging.h>

#include <condition_variable>
#include <utility>

namespace nbase {
namespace {

thread_local MessageLoop* current_loop = nullptr;

class DefaultPump : public MessagePump {
 public:
  void Run(MessageLoop& loop, const std::function<bool()>& done) override {
    while (!done()) {
      const auto next = loop.RunDueTasks();
      if (!done()) Wait(next);
    }
  }

  void Wake() override {
    std::lock_guard lock(mutex_);
    woken_ = true;
    wake_.notify_one();
  }

 private:
  // A Wake that comes after RunDueTasks but before this leaves woken_ set, so the wait ends at
  // once and the post is not missed. A deadline already past gives a negative span, which does not
  // wait either.
  void Wait(std::optional<Clock::time_point> deadline) {
    std::unique_lock lock(mutex_);
    const auto woken = [this] { return woken_; };
    if (deadline) {
      wake_.wait_for(lock, *deadline - Clock::now(), woken);
    } else {
      wake_.wait(lock, woken);
    }
    woken_ = false;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace

MessageLoop::MessageLoop() : pump_(std::make_unique<DefaultPump>()) {
  CHECK(!current_loop) << "a thread has one message loop";
  current_loop = this;
}

MessageLoop::~MessageLoop() {
  // What a dropped task holds may post again as it is destroyed.
  while (TakeTask(Clock::time_point::max())) {
  }
  current_loop = nullptr;
}

MessageLoop* MessageLoop::Current() {
  return current_loop;
}

void MessageLoop::SetPump(std::unique_ptr<MessagePump> pump) {
  if (!pump) pump = std::make_unique<DefaultPump>();
  std::lock_guard lock(mutex_);
  // The old pump ends up in the parameter, which is destroyed after the lock is released.
  pump_.swap(pump);
}

void MessageLoop::Run() {
  RunUntil([] { return false; });
}

bool MessageLoop::RunUntil(const std::function<bool()>& done) {
  pump_->Run(*this, [&] { return quit_ || done(); });
  return !quit_;
}

std::optional<Clock::time_point> MessageLoop::RunDueTasks() {
  // A task that posts itself again waits for the next round, so that the pump gets its turn.
  const auto now = Clock::now();
  while (!quit_) {
    // With `now` at 100 and tasks due at 90, 100 and 120, two run and 120 is the answer.
    const Task task = TakeTask(now);
    if (!task) break;
    pump_->WillRunTask();
    task();
  }
  std::lock_guard lock(mutex_);
  if (quit_ || tasks_.empty()) return std::nullopt;
  return tasks_.begin()->first;
}

std::optional<Clock::time_point> MessageLoop::NextDueTime() {
  std::lock_guard lock(mutex_);
  if (tasks_.empty()) return std::nullopt;
  return tasks_.begin()->first;
}

Task MessageLoop::TakeTask(Clock::time_point due_by) {
  std::lock_guard lock(mutex_);
  if (tasks_.empty() || tasks_.begin()->first > due_by) return nullptr;
  return std::move(tasks_.extract(tasks_.begin()).mapped());
}

void MessageLoop::PostTask(Task task, Milliseconds delay) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  // Reading the clock under the lock keeps posts of equal delay in posting order, as equal keys
  // stay in insertion order.
  tasks_.emplace(Clock::now() + delay, std::move(task));
  pump_->Wake();
}

void MessageLoop::Quit() {
  PostTask([this] {
    RequestStop();
    quit_ = true;
  });
}

bool IsStopRequested() {
  return current_loop && current_loop->IsStopRequested();
}

}  // namespace nbase
