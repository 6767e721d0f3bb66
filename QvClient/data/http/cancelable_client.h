#pragma once

#include <cstdint>
#include <set>

// Names one cancellable request of CDataCenter. The first is 1.
using TaskToken = std::uint64_t;

// Base of windows and boxes that issue cancellable requests: destroying the owner cancels the
// requests whose tokens it still holds, so their completions never run. UI thread only.
class CancelableClient {
 public:
  CancelableClient() = default;
  CancelableClient(const CancelableClient&) = delete;
  CancelableClient& operator=(const CancelableClient&) = delete;
  virtual ~CancelableClient();

  void AddTaskToken(TaskToken token);

  // Call it when the completion arrives. False when the token was not held.
  bool RemoveTaskToken(TaskToken token);

 private:
  std::set<TaskToken> task_tokens_;
};
