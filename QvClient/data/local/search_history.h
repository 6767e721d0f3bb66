#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/text.h"

namespace local_data {

// The last keywords, newest first, and the file that keeps them as a JSON array. Any thread.
class SearchHistory {
 public:
  // A missing or unreadable file gives an empty history.
  void Open(std::string path);
  void Close();

  std::vector<WString> Get() const;
  void Add(const WString& keyword);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::string path_;  // Empty while closed.
  std::vector<WString> keywords_;
};

}  // namespace local_data
