#pragma once

#include <map>
#include <string>

namespace utility::net {

using HeaderMap = std::map<std::string, std::string>;

// What stands in the place of an HTTP status when the exchange broke off before there was one.
enum TransferStage : int {
  DOWNLOAD_STAGE_CONNECT = 1024,
  DOWNLOAD_STAGE_READ = 1025,
  DOWNLOAD_STAGE_SEND = 1026,
};

struct HttpResponse {
  HttpResponse() = default;
  explicit HttpResponse(int status_code) : status(status_code) {}

  // 0 when the request failed; a TLS request may name the failed step with a TransferStage instead.
  int status = 0;
  // Names as they were received. Of a repeated field, the last value.
  HeaderMap headers;
  std::string body;
};

// One blocking request per call, on a connection of its own; any number of threads may call at
// once. It follows no redirect and retries nothing. TLS peers are verified against the system's
// authorities and the CA file of the service settings.
//
// A time-out limits one blocked write or read; with a receive time-out, the whole request also
// ends when the two time-outs together have passed since the call, however steadily the peer
// drips. `http_version` is 11 or 10. A request fails promptly once its thread has been asked to
// stop.
class CHttpClient {
 public:
  HttpResponse Get(const std::string& url, const HeaderMap& headers, int reserved,
                   int send_timeout_ms, int recv_timeout_ms, int http_version) const;

  HttpResponse Post(const std::string& url, const HeaderMap& headers, const std::string& body,
                    int reserved, int send_timeout_ms, int recv_timeout_ms, int http_version) const;
  HttpResponse Delete(const std::string& url, const HeaderMap& headers, int reserved,
                      int send_timeout_ms, int recv_timeout_ms, int http_version) const;

  // Splits an "http" or "https" address, in any case, which must have a "/" after its host. A
  // bracketed IPv6 host comes without its brackets.
  static bool ParseUrl(const std::string& url, bool& is_https, std::string& host, std::string& port,
                       std::string& target);
};

}  // namespace utility::net
