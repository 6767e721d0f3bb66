/*
 * Records each request and either passes it to the handler or spoils the answer by the first
 * matching rule. Handle picks the rule under the mutex and works without it, so a waiting request
 * doesn't hold up others. Waits end through one condition variable, which Release, Clear and Stop
 * notify.
 */
#include "tools/local_service/http/interceptor.h"

#include <algorithm>

namespace local_service {
namespace {

bool UrlContains(const Request& request, std::string_view text) {
  return (request.origin + request.target).find(text) != std::string::npos;
}

}  // namespace

Response Interceptor::Handle(const Request& request, const Server::Handler& handler) {
  std::unique_lock lock(mutex_);
  journal_.push_back(request);
  // Rules apply in the order of injection, and a used-up rule is passed over. Two rules of one use
  // each for the same address spoil the first and the second request in turn.
  const auto rule = std::ranges::find_if(
      rules_, [&](const Rule& rule) { return rule.times > 0 && UrlContains(request, rule.text); });
  if (rule == rules_.end()) {
    lock.unlock();
    return handler(request);
  }
  --rule->times;
  // A copy, because Inject or Clear may change the rules once the mutex is unlocked.
  const Fault fault = rule->fault;
  // Read with the journal entry: whoever sees the request there and then releases, releases it.
  const int releases = releases_;
  lock.unlock();
  if (fault.kind == Fault::Kind::kIgnoreRange) {
    // The journal keeps the request as it came; only the handler sees it without these headers.
    Request whole = request;
    whole.headers.erase("range");
    whole.headers.erase("if-range");
    return handler(whole);
  }
  return Spoil(fault, releases, [&] { return handler(request); });
}

Response Interceptor::Spoil(const Fault& fault, int releases,
                            const std::function<Response()>& answer) {
  using enum Fault::Kind;
  switch (fault.kind) {
    case kSlow:
      Sleep(fault.delay);
      return answer();
    case kHold:
      if (!AwaitRelease(releases)) break;
      return answer();
    case kStall:
    case kCut: {
      Response response = answer();
      // The answer is complete at this point. The server calls on_pause while it sends the body,
      // so this object must outlive the server's connections.
      response.pause_at = fault.bytes;
      response.on_pause = [this, releases, stall = fault.kind == kStall] {
        return stall && AwaitRelease(releases);
      };
      return response;
    }
    case kThrottle: {
      Response response = answer();
      response.bytes_per_second = fault.bytes;
      return response;
    }
    case kIgnoreRange:
      return answer();
    case kWithoutHeader: {
      Response response = answer();
      response.headers.erase(fault.text);
      return response;
    }
    case kTamper: {
      Response response = answer();
      // With 4, the bytes at 3, 7 and 11 change, and so on. For 0 the start wraps around, but the
      // check of `fault.bytes` keeps the loop from running.
      for (std::size_t at = fault.bytes - 1; fault.bytes > 0 && at < response.body.size();
           at += fault.bytes) {
        response.body[at] = static_cast<char>(~response.body[at]);
      }
      return response;
    }
    case kRedirect:
      return {.status = 302, .headers = {{"Location", fault.text}}};
    case kReply:
      return {.status = fault.status, .body = fault.text};
    case kHangUp:
      break;
  }
  // Also the end of a held request when the service stops.
  return {.hang_up = true};
}

bool Interceptor::AwaitRelease(int releases) {
  std::unique_lock lock(mutex_);
  // A count rather than a flag: a request that saw 2 passes as soon as the count is 3, even if the
  // release came before this wait, while a later request that saw 3 waits for the next one.
  changed_.wait(lock, [&] { return stopped_ || releases_ > releases; });
  return !stopped_;
}

void Interceptor::Sleep(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // Only a stop cuts the delay short; a release wakes the thread, and it goes on waiting.
  changed_.wait_for(lock, delay, [&] { return stopped_; });
}

std::vector<Request> Interceptor::Requests(std::string_view text) const {
  const std::lock_guard lock(mutex_);
  std::vector<Request> found;
  std::ranges::copy_if(journal_, std::back_inserter(found),
                       [&](const Request& request) { return UrlContains(request, text); });
  return found;
}

void Interceptor::Inject(std::string text, Fault fault, int times) {
  const std::lock_guard lock(mutex_);
  rules_.push_back({std::move(text), std::move(fault), times});
}

void Interceptor::Release() {
  const std::lock_guard lock(mutex_);
  ++releases_;
  changed_.notify_all();
}

void Interceptor::Clear() {
  const std::lock_guard lock(mutex_);
  rules_.clear();
  // Requests already held by a removed rule must go on too.
  ++releases_;
  changed_.notify_all();
}

void Interceptor::Stop() {
  const std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

}  // namespace local_service
