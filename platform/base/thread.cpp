/*
 * Maps ids to message loops so that work can be posted by id, and runs a message loop on a thread
 * of its own. Both parts hold plain pointers to loops and use them under the mutex that also
 * guards their withdrawal. A loop that is withdrawn before it is destroyed therefore cannot vanish
 * during a call.
 */
#include "platform/base/thread.h"

#include <glog/logging.h>
#include <pthread.h>

#include <latch>
#include <system_error>
#include <utility>

namespace nbase {
namespace {

constexpr std::size_t kSystemNameLength = 15;

thread_local std::string current_name;

struct ThreadTable {
  std::mutex mutex;
  std::map<int, MessageLoop*> loops;
};

ThreadTable& Table() {
  static ThreadTable table;
  return table;
}

// The end of a name tells threads apart; the beginning is the same for all.
void SetSystemName(const std::string& name) {
  // A name of 20 bytes loses its first 5, since pthread_setname_np refuses more than 15 and a
  // terminating null.
  const auto skipped = name.size() > kSystemNameLength ? name.size() - kSystemNameLength : 0;
  pthread_setname_np(pthread_self(), name.c_str() + skipped);
}

}  // namespace

bool ThreadManager::RegisterThread(int id) {
  MessageLoop* loop = MessageLoop::Current();
  std::lock_guard lock(Table().mutex);
  return loop && Table().loops.emplace(id, loop).second;
}

void ThreadManager::UnregisterThread() {
  std::lock_guard lock(Table().mutex);
  std::erase_if(Table().loops,
                [](const auto& entry) { return entry.second == MessageLoop::Current(); });
}

bool ThreadManager::IsCurrentThread(int id) {
  std::lock_guard lock(Table().mutex);
  const auto entry = Table().loops.find(id);
  return entry != Table().loops.end() && entry->second == MessageLoop::Current();
}

bool ThreadManager::PostTask(int id, Task task) {
  return PostDelayedTask(id, std::move(task), {});
}

bool ThreadManager::PostDelayedTask(int id, Task task, Milliseconds delay) {
  std::lock_guard lock(Table().mutex);
  const auto entry = Table().loops.find(id);
  if (entry == Table().loops.end()) return false;
  // True says only that the loop was found; the task is still lost if that loop quits first.
  entry->second->PostTask(std::move(task), delay);
  return true;
}

void ThreadManager::RequestStop(int id) {
  std::lock_guard lock(Table().mutex);
  const auto entry = Table().loops.find(id);
  if (entry != Table().loops.end()) entry->second->RequestStop();
}

FrameworkThread::FrameworkThread(std::string name) : name_(std::move(name)) {}

FrameworkThread::~FrameworkThread() {
  Stop();
}

bool FrameworkThread::Start() {
  // Shared, because Start may return while the new thread is still inside count_down.
  const auto ready = std::make_shared<std::latch>(1);
  try {
    thread_ = std::thread([this, ready] {
      SetSystemName(name_);
      Main([&] { ready->count_down(); });
    });
  } catch (const std::system_error& error) {
    LOG(ERROR) << "FrameworkThread::Start " << name_ << ": " << error.what();
    return false;
  }
  ready->wait();
  return true;
}

void FrameworkThread::RequestStop() {
  std::lock_guard lock(mutex_);
  if (loop_) loop_->RequestStop();
}

void FrameworkThread::Stop() {
  if (!thread_.joinable()) return;
  // The lock ends with this statement: Main needs mutex_ to withdraw loop_ before the thread can
  // end, so holding it during join would block both.
  if (std::lock_guard lock(mutex_); loop_) loop_->Quit();
  thread_.join();
}

void FrameworkThread::RunOnCurrentThread() {
  Main([] {});
}

const std::string& FrameworkThread::CurrentName() {
  return current_name;
}

// Init and Cleanup both run while the loop exists, so they may register and unregister ids. loop_
// is cleared before the loop's destructor drops the tasks left over, so a late RequestStop finds
// null.
void FrameworkThread::Main(const Task& on_ready) {
  const auto publish = [this](MessageLoop* loop) {
    std::lock_guard lock(mutex_);
    loop_ = loop;
  };
  current_name = name_;
  MessageLoop loop;
  publish(&loop);
  Init();
  on_ready();
  loop.Run();
  Cleanup();
  publish(nullptr);
}

}  // namespace nbase
