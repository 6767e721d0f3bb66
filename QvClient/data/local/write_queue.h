#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "QvClient/data/local/database.h"

namespace local_data {

// Writes that wait for the database thread, each its own transaction, done in the order in which
// they were posted. A read that must see them flushes first. Any thread.
class WriteQueue {
 public:
  // Tasks on the database thread refer to the queue, so it must outlive that thread.
  explicit WriteQueue(Database& database) : database_(database) {}

  // `failure` is logged when the write fails.
  void Post(std::string failure, Database::Work write,
            std::chrono::milliseconds delay = std::chrono::milliseconds(0));

  // Does the waiting writes on the calling thread.
  void Flush();

 private:
  Database& database_;
  std::mutex flush_mutex_;  // Held while writing, so that no later flush overtakes. Taken first.
  std::mutex mutex_;
  std::vector<std::pair<std::string, Database::Work>> pending_;  // Guarded by mutex_.
};

}  // namespace local_data
