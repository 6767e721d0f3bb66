#pragma once

#include <cstdint>
#include <set>

// Names one request of CDataCenter. The first is 1.
using TaskToken = std::uint64_t;

// The owner of requests: destroying it cancels the requests whose tokens it holds, so that their
// completions never run. A token leaves by itself when its completion runs. Page windows have this
// part already, and other owners hold one as a member; an object that asks again and wants no
// earlier answer keeps one for that request alone, and calls CancelTaskTokens. UI thread only.
class CancelableClient {
 public:
  CancelableClient() = default;
  CancelableClient(const CancelableClient&) = delete;
  CancelableClient& operator=(const CancelableClient&) = delete;
  virtual ~CancelableClient();

  void AddTaskToken(TaskToken token);
  // False when the token was not held.
  bool RemoveTaskToken(TaskToken token);
  // Cancels every request held so far.
  void CancelTaskTokens();

 private:
  std::set<TaskToken> task_tokens_;
};
