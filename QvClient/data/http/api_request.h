#pragma once

#include <concepts>
#include <map>
#include <string>
#include <string_view>

#include "QvClient/data/http/endpoints.h"
#include "utility/net/http_client.h"

// The one path that every request to the API takes: described, prepared, performed.
namespace api {

// A query value as it goes out. Text is percent-encoded on the way in, so that nothing a user
// typed or the service sent can add a key or end the query.
class Value {
 public:
  Value(const std::string& text);
  Value(const char* text) : Value(std::string(text)) {}
  // A flag becomes "1" or "0".
  template <std::integral Number>
  Value(Number number) : wire_(std::to_string(number)) {}

  static Value AlreadyEncoded(std::string text);
  // A text that the service made and wants back as it was: only what would end the value, the
  // query or the request line is encoded, which is controls, space, "&", "#" and non-ASCII bytes.
  static Value Cursor(std::string_view text);

  const std::string& wire() const { return wire_; }

 private:
  std::string wire_;
};

using Query = std::map<std::string, Value>;

struct Request {
  Endpoint endpoint;
  std::string token = {};
  Query query = {};
  std::string body = {};
  // Sent besides the common ones.
  utility::net::HeaderMap headers = {};
};

struct PreparedRequest {
  Method method = Method::kGet;
  std::string url;
  utility::net::HeaderMap headers = {};
  std::string body = {};
};

// "aliId", "ct" and "cv": who is asking.
std::map<std::string, std::string> ClientIdentity();

// Adds the host, the common headers and, where the endpoint wants one, the signature. Any thread.
PreparedRequest Prepare(const Request& request, const std::string& api_base);

// Blocks for the exchange and logs it. Only a GET reports its status and headers.
utility::net::HttpResponse Perform(const PreparedRequest& request);

// `url` for a log line: without the values that would let its reader sign in as the user.
std::string MaskSecrets(std::string_view url);

// Whether a status is that of an answer to read: one came, and the server did not fail. A failed
// transfer's status is 0 or the stage that failed, which lies above every HTTP status.
bool IsAnswer(int status);

}  // namespace api
