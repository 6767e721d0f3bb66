#include "QvClient/data/local/write_queue.h"

#include "QvClient/data/thread_ids.h"
#include "platform/base/thread.h"

namespace local_data {

void WriteQueue::Post(std::string failure, Database::Work write, std::chrono::milliseconds delay) {
  {
    const std::lock_guard lock(mutex_);
    pending_.emplace_back(std::move(failure), std::move(write));
  }
  // Should that thread be gone, the write waits for the next read or for the store to close.
  nbase::ThreadManager::PostDelayedTask(
      kThreadDb, [this] { Flush(); }, delay);
}

void WriteQueue::Flush() {
  const std::lock_guard flush_lock(flush_mutex_);
  std::vector<std::pair<std::string, Database::Work>> writes;
  {
    const std::lock_guard lock(mutex_);
    writes.swap(pending_);
  }
  for (const auto& [failure, write] : writes) database_.Run(failure, write);
}

}  // namespace local_data
