/*
 * Performs single HTTP requests and collects each reply in memory. Get, Post and Delete pack their
 * arguments into a Call; Perform rejects an unusable URL and turns exceptions into a status, while
 * Exchange completes the request, runs it and gathers the body. No state outlives a call. A Call
 * holds references and views of the caller's arguments, which must stay valid until the blocking
 * method returns.
 */
#include "utility/net/http_client.h"

#include <algorithm>
#include <boost/beast/core/string.hpp>
#include <chrono>
#include <iostream>

#include "utility/net/http_exchange.h"
#include "utility/net/transfer_error.h"

namespace utility::net {
namespace {

using Step = TransferError::Step;

constexpr ResponseLimits kLimits{.head = 8 * 1024, .body = 8 * 1024 * 1024};

struct Call {
  const char* method;
  const HeaderMap& headers;
  // Unset for GET and DELETE, whereas a POST with an empty string still carries a body, of length
  // zero.
  std::optional<std::string_view> body;
  int send_timeout_ms;
  int recv_timeout_ms;
  int http_version;
};

// A body that drips in would pass every read's time-out and hold the caller for ever. The whole
// request may take what its time-outs allow together: sending, then waiting for the answer.
// Without a receive time-out nothing limits it.
std::chrono::steady_clock::time_point WholeDeadline(const Timeouts& timeouts) {
  if (timeouts.receive.count() <= 0) return std::chrono::steady_clock::time_point::max();
  // A send of 2000 ms and a receive of 3000 ms give 5 s from now; a negative send counts as zero
  // and so takes nothing from the receive share.
  return std::chrono::steady_clock::now() +
         std::max(timeouts.send, std::chrono::milliseconds::zero()) + timeouts.receive;
}

HttpResponse Exchange(HttpRequest request, const Call& call) {
  request.method = call.method;
  request.version = call.http_version;
  // The caller's fields go after those already in the request and replace none of them.
  request.fields.insert(request.fields.end(), call.headers.begin(), call.headers.end());
  request.body = call.body;

  using std::chrono::milliseconds;
  const Timeouts timeouts{milliseconds(call.send_timeout_ms), milliseconds(call.recv_timeout_ms)};
  HttpExchange exchange(request, timeouts, kLimits, WholeDeadline(timeouts));
  if (!exchange.head().is_http) throw TransferError(Step::kRead, "the reply is not HTTP");

  HttpResponse response(exchange.head().status);
  for (const auto& [name, value] : exchange.head().fields) response.headers[name] = value;
  // An empty piece marks the end of the body. A failure midway throws, so the caller gets no
  // partial body.
  for (auto piece = exchange.ReadBody(); !piece.empty(); piece = exchange.ReadBody()) {
    response.body += piece;
  }
  return response;
}

TransferStage StageOf(Step step) {
  if (step == Step::kConnect) return DOWNLOAD_STAGE_CONNECT;
  // Steps other than connecting and sending, a body cut short included, count as reading.
  return step == Step::kSend ? DOWNLOAD_STAGE_SEND : DOWNLOAD_STAGE_READ;
}

HttpResponse Perform(const std::string& url, const Call& call) {
  const auto request = HttpRequest::For(url);
  if (!request) return {};
  try {
    return Exchange(*request, call);
  } catch (const std::exception& error) {
    // Only a TLS GET can tell its caller which step failed.
    const auto* failure = dynamic_cast<const TransferError*>(&error);
    // An exception of another type, such as a failed allocation, leaves failure null and ends as
    // status 0.
    if (failure && failure->step() != Step::kSetUp && request->endpoint.is_https &&
        call.method == std::string_view("GET")) {
      return HttpResponse(StageOf(failure->step()));
    }
    std::cerr << "Error: " << error.what() << '\n';
    return {};
  }
}

}  // namespace

HttpResponse CHttpClient::Get(const std::string& url, const HeaderMap& headers, int /*reserved*/,
                              int send_timeout_ms, int recv_timeout_ms, int http_version) const {
  return Perform(url, {"GET", headers, {}, send_timeout_ms, recv_timeout_ms, http_version});
}

HttpResponse CHttpClient::Post(const std::string& url, const HeaderMap& headers,
                               const std::string& body, int /*reserved*/, int send_timeout_ms,
                               int recv_timeout_ms, int http_version) const {
  return Perform(url, {"POST", headers, body, send_timeout_ms, recv_timeout_ms, http_version});
}

HttpResponse CHttpClient::Delete(const std::string& url, const HeaderMap& headers, int /*reserved*/,
                                 int send_timeout_ms, int recv_timeout_ms, int http_version) const {
  return Perform(url, {"DELETE", headers, {}, send_timeout_ms, recv_timeout_ms, http_version});
}

// Results are written along the way, so they count only when it returns true: a URL without a
// slash after its host has already changed is_https and port.
bool CHttpClient::ParseUrl(const std::string& url, bool& is_https, std::string& host,
                           std::string& port, std::string& target) {
  constexpr std::string_view kSeparator = "://";
  const auto separator = url.find(kSeparator);
  if (separator == std::string::npos) return false;
  const std::string_view scheme = std::string_view(url).substr(0, separator);
  // Schemes ignore case.
  if (!boost::beast::iequals(scheme, "https") && !boost::beast::iequals(scheme, "http")) {
    return false;
  }
  is_https = scheme.size() == 5;
  port = is_https ? "443" : "80";

  const std::string_view rest = std::string_view(url).substr(separator + kSeparator.size());
  const auto slash = rest.find('/');
  if (slash == 0 || slash == std::string::npos) return false;
  // For "h:81/x" the slash is at 4: the authority is "h:81", the host "h", the port "81" and the
  // target "/x".
  std::string_view authority = rest.substr(0, slash);
  if (authority.starts_with('[')) {
    // An IPv6 address, whose colons are its own.
    const auto close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    host = authority.substr(1, close - 1);
    authority.remove_prefix(close + 1);
    if (!authority.empty() && !authority.starts_with(':')) return false;
  } else {
    host = authority.substr(0, authority.find(':'));
    authority.remove_prefix(host.size());
  }
  if (host.empty()) return false;
  // A lone colon, as in "h:/x", keeps the scheme's default port.
  if (authority.size() > 1) port = authority.substr(1);
  target = rest.substr(slash);
  return true;
}

}  // namespace utility::net
