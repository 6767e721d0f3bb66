#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/text.h"

namespace local_data {

// The last keywords, newest first, and the file that keeps them as a JSON array. The file is
// written on the database thread, as a search should not wait for the disk, and at the latest on
// Close. Any thread.
class SearchHistory {
 public:
  // A missing or unreadable file gives an empty history.
  void Open(std::string path);
  void Close();

  std::vector<WString> Get() const;
  void Add(const WString& keyword);
  // Empties the history and deletes its file. When the file stays, so do the keywords, which
  // would otherwise come back at the next start.
  bool Clear();

 private:
  // Writes the keywords, unless the file has them already.
  void Save();

  std::mutex save_mutex_;  // Held while the file changes. Taken first.
  mutable std::mutex mutex_;
  std::string path_;  // Empty while closed.
  std::vector<WString> keywords_;
  // Counts the changes of the keywords, and the one that the file holds.
  std::uint64_t changes_ = 0;
  std::uint64_t saved_ = 0;
};

}  // namespace local_data
