#include "QvClient/data/http/secure_url.h"

#include "utility/net/http_client.h"

namespace api {

bool IsSecureUrl(const std::string& url) {
  bool is_https = false;
  std::string host, port, target;
  if (!utility::net::CHttpClient::ParseUrl(url, is_https, host, port, target)) return false;
  return is_https || host == "127.0.0.1" || host == "localhost";
}

}  // namespace api
