#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tools/local_service/fault.h"
#include "tools/local_service/http/server.h"

namespace local_service {

// Stands before the real handlers: keeps a journal of the requests and applies the injected faults.
// Any thread.
class Interceptor {
 public:
  Response Handle(const Request& request, const Server::Handler& handler);

  std::vector<Request> Requests(std::string_view text) const;
  void Inject(std::string text, Fault fault, int times);
  void Release();
  void Clear();

  // Ends every wait, now and later, so that the servers can stop.
  void Stop();

 private:
  struct Rule {
    std::string text;
    Fault fault;
    int times;
  };

  Response Spoil(const Fault& fault, int releases, const std::function<Response()>& answer);

  // Waits until there were more than `releases`. False when the service stopped instead.
  bool AwaitRelease(int releases);
  void Sleep(std::chrono::milliseconds delay);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Request> journal_;
  std::vector<Rule> rules_;
  int releases_ = 0;
  bool stopped_ = false;
};

}  // namespace local_service
