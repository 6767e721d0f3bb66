#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/text.h"

namespace utility::net {

// The file that a download appends to, locked against a second writer for as long as it is open.
// Failures are thrown as std::system_error with an errno value.
class DownloadFile {
 public:
  // Creates the file when it is missing.
  explicit DownloadFile(const WString& path);
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  void Empty();
  // Adds what was stored to `written`, also when it then fails.
  void Append(std::string_view bytes, std::int64_t& written);
  void Sync();
  // At most once a second: waiting for the disk at every progress report would set the pace.
  void SyncIfDue();
  void Delete();

 private:
  std::string path_;
  int descriptor_;
  std::chrono::steady_clock::time_point last_sync_ = std::chrono::steady_clock::now();
};

}  // namespace utility::net
