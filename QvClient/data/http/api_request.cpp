#include "QvClient/data/http/api_request.h"

#include <glog/logging.h>

#include <algorithm>
#include <array>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/http_transport.h"
#include "QvClient/data/http/worker.h"
#include "QvClient/data/json/reply.h"
#include "utility/encrypt.h"
#include "utility/net/url.h"
#include "utility/service_config.h"

namespace api {
namespace {

using utility::net::HeaderMap;
using utility::url::ParamMap;

constexpr std::array<std::string_view, 4> kSecretKeys = {"captchaSms", "mark", "mobile", "token"};

// Empty when the header is left out.
std::string_view ContentType(const Request& request) {
  if (request.endpoint.content == Content::kForm) return "application/x-www-form-urlencoded";
  const bool always_declared = ByEdition(false, true);
  return always_declared || !request.body.empty() ? "application/json" : "";
}

// The signature covers the headers that `headers` holds so far, and the time.
void Sign(const std::string& url, const ParamMap& params, HeaderMap& headers) {
  namespace encrypt = utility::encrypt;
  headers["t"] = std::to_string(CQvClientEnvManager::GetInstance().GetServerNow());
  const std::string source = utility::url::ExtractSignSource(url, "GET", headers, params);
  headers["x-ca-sign"] = encrypt::base64::Base64Encode(
      encrypt::hmac::HMacSha256(source, utility::GetServiceConfig().signing_secret));
}

utility::net::HttpResponse Exchange(const PreparedRequest& request) {
  const CHttpTransport& transport = CHttpTransport::GetInstance();
  switch (request.method) {
    case Method::kGet:
      return transport.Get(request.url, request.headers);
    case Method::kPost:
      return transport.Post(request.url, request.headers, request.body);
    default:
      return transport.Delete(request.url, request.headers);
  }
}

}  // namespace

Value::Value(const std::string& text) : wire_(utility::encrypt::url::UrlEncode(text)) {}

Value Value::AlreadyEncoded(std::string text) {
  Value value("");
  value.wire_ = std::move(text);
  return value;
}

Value Value::Cursor(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string wire;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '&' || c == '#') {
      wire += '%';
      wire += kHex[byte >> 4];
      wire += kHex[byte & 0xF];
    } else {
      wire += c;
    }
  }
  return AlreadyEncoded(std::move(wire));
}

std::map<std::string, std::string> ClientIdentity() {
  const auto& env = CQvClientEnvManager::GetInstance();
  return {{"aliId", env.GetClientId()}, {"ct", env.GetClientType()}, {"cv", env.GetVersion()}};
}

PreparedRequest Prepare(const Request& request, const std::string& api_base) {
  PreparedRequest prepared{.method = request.endpoint.method,
                           .url = api_base + std::string(request.endpoint.path),
                           .headers = ClientIdentity(),
                           .body = request.body};
  ParamMap params;
  for (const auto& [key, value] : request.query) params[key] = value.wire();
  if (!params.empty()) utility::url::UrlAppendParams(prepared.url, params);
  if (request.endpoint.is_signed) Sign(prepared.url, params, prepared.headers);

  prepared.headers["token"] = request.token;
  if (const auto type = ContentType(request); !type.empty()) {
    prepared.headers["Content-Type"] = type;
  }
  prepared.headers.insert(request.headers.begin(), request.headers.end());
  return prepared;
}

utility::net::HttpResponse Perform(const PreparedRequest& request) {
  const Stopwatch stopwatch;
  utility::net::HttpResponse response = Exchange(request);
  LOG(INFO) << "CDataCenter::RequestBodyOnNet request "
            << json_util::Quote(MaskSecrets(request.url)) << " takes " << stopwatch.ElapsedMs()
            << " ms.";
  return response;
}

std::string MaskSecrets(std::string_view url) {
  std::string masked;
  // Each piece ends with the "?" or "&" in front of the next key.
  for (std::size_t begin = 0; begin < url.size();) {
    const std::size_t end = std::min(url.find(begin == 0 ? '?' : '&', begin), url.size());
    const std::string_view piece = url.substr(begin, end - begin);
    const std::string_view key = piece.substr(0, piece.find('='));
    const bool secret = std::ranges::find(kSecretKeys, key) != kSecretKeys.end();
    masked += secret ? std::string(key) + "=***" : std::string(piece);
    masked += url.substr(end, 1);
    begin = end + 1;
  }
  return masked;
}

bool IsAnswer(int status) {
  return status >= 100 && status < 500;
}

}  // namespace api
