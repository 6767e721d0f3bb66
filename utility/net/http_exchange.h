#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "utility/net/connection.h"

namespace utility::net {

using FieldList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  // A GET of `url` with the default fields; nothing when the address cannot be split.
  static std::optional<HttpRequest> For(const std::string& url);

  Endpoint endpoint;
  std::string method = "GET";
  std::string target;
  int version = 11;
  // A field replaces an earlier one of its name.
  FieldList fields;
  std::optional<std::string_view> body;
};

struct ResponseHead {
  // False when the first line is not a status line; there are then no fields and no body.
  bool is_http = false;
  int status = 0;
  FieldList fields;
  std::optional<std::uint64_t> content_length;

  // The values of the fields called `name`, ignoring case, in their order.
  std::vector<std::string> Values(std::string_view name) const;
};

struct ResponseLimits {
  std::size_t head;
  std::uint64_t body;
  // The most that one read of the connection takes. A large file is stored faster in large pieces,
  // and a read takes only what has arrived, so a slow line still gets its bytes at once.
  std::size_t read = 64 * 1024;
};

// One request and its response, on a connection of their own. Throws TransferError.
class HttpExchange {
 public:
  // Connects, sends the request and reads the head of the response. Nothing from the connect to
  // the last read of the body waits beyond `deadline`, however often the peer sends a little.
  HttpExchange(const HttpRequest& request, Timeouts timeouts, ResponseLimits limits,
               std::chrono::steady_clock::time_point deadline =
                   std::chrono::steady_clock::time_point::max());
  ~HttpExchange();

  const ResponseHead& head() const { return head_; }

  // The next piece of the body, without chunk framing, valid until the next call. Empty once the
  // body is complete.
  std::string_view ReadBody();

 private:
  class Parser;

  void ReadHead(std::size_t limit);
  // Appends to `unparsed_`. False when the peer has closed.
  bool Receive();

  std::optional<Connection> connection_;
  ResponseHead head_;
  std::unique_ptr<Parser> parser_;
  std::size_t read_size_;
  std::vector<char> buffer_;
  std::string_view unparsed_;
};

}  // namespace utility::net
