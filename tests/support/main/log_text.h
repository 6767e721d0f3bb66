#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>

// Collects what the program logs while it lives, a line each, for tests that look for a line or
// make sure that a secret never reaches the log. Any thread may log.
class LogText : public google::LogSink {
 public:
  LogText() { google::AddLogSink(this); }
  ~LogText() override { google::RemoveLogSink(this); }

  std::string Get() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  void send(google::LogSeverity, const char*, const char*, int, const google::LogMessageTime&,
            const char* message, std::size_t length) override {
    std::lock_guard lock(mutex_);
    text_.append(message, length).append("\n");
  }

  std::mutex mutex_;
  std::string text_;
};
