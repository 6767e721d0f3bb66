#include "utility/net/http_exchange.h"

#include <algorithm>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cstring>
#include <sstream>

#include "utility/net/http_client.h"
#include "utility/net/transfer_error.h"

namespace utility::net {
namespace {

namespace http = boost::beast::http;
using boost::beast::error_code;
using Text = boost::beast::string_view;
using Step = TransferError::Step;

// The service knows the client by this text, whichever version of the library is linked.
constexpr char kUserAgent[] = "Boost.Beast/351";
constexpr std::size_t kMaxFieldSize = 65533;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr auto npos = std::string_view::npos;

// Addresses and values often come from the service; a line break in one would start a new field,
// or a new request.
void CheckSingleLine(std::string_view text) {
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != npos) {
    throw TransferError(Step::kSetUp, "line break or NUL in the request");
  }
}

std::string Serialize(const HttpRequest& request) {
  CheckSingleLine(request.endpoint.host + request.endpoint.port + request.target);
  http::request<http::span_body<const char>> message;
  message.method_string(request.method);
  message.target(request.target);
  message.version(request.version);
  for (const auto& [name, value] : request.fields) {
    CheckSingleLine(name + value);
    if (std::max(name.size(), value.size()) > kMaxFieldSize) {
      throw TransferError(Step::kSetUp, "header field too long");
    }
    message.set(name, value);
  }
  if (request.body) {
    message.body() = {request.body->data(), request.body->size()};
    message.content_length(request.body->size());
  }
  std::ostringstream wire;
  wire << message;
  return std::move(wire).str();
}

}  // namespace

// Collects the fields, and points at each piece of the body where it lies in the receive buffer.
class HttpExchange::Parser : public http::basic_parser<false> {
 public:
  FieldList TakeFields() { return std::move(fields_); }
  std::string_view TakePiece() { return std::exchange(piece_, {}); }

 private:
  void on_field_impl(http::field, Text name, Text value, error_code&) override {
    fields_.emplace_back(name, value);
  }
  std::size_t on_body_impl(Text body, error_code&) override {
    piece_ = body;
    return body.size();
  }
  std::size_t on_chunk_body_impl(std::uint64_t, Text body, error_code& error) override {
    return on_body_impl(body, error);
  }

  void on_request_impl(http::verb, Text, Text, int, error_code&) override {}
  void on_response_impl(int, Text, int, error_code&) override {}
  void on_header_impl(error_code&) override {}
  void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}
  void on_chunk_header_impl(std::uint64_t, Text, error_code&) override {}
  void on_finish_impl(error_code&) override {}

  FieldList fields_;
  std::string_view piece_;
};

std::optional<HttpRequest> HttpRequest::For(const std::string& url) {
  HttpRequest request;
  auto& [is_https, host, port] = request.endpoint;
  if (!CHttpClient::ParseUrl(url, is_https, host, port, request.target)) return std::nullopt;
  // An IPv6 address keeps its brackets here, or its colons would read as a port.
  const bool is_ipv6 = host.find(':') != std::string::npos;
  request.fields = {{"Host", is_ipv6 ? '[' + host + ']' : host}, {"User-Agent", kUserAgent}};
  return request;
}

std::vector<std::string> ResponseHead::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [field, value] : fields) {
    if (boost::beast::iequals(field, name)) values.push_back(value);
  }
  return values;
}

HttpExchange::HttpExchange(const HttpRequest& request, Timeouts timeouts, ResponseLimits limits,
                           std::chrono::steady_clock::time_point deadline)
    : parser_(std::make_unique<Parser>()),
      read_size_(limits.read),
      buffer_(limits.head + limits.read) {
  const std::string wire = Serialize(request);
  connection_.emplace(request.endpoint, timeouts, deadline).Write(wire);
  parser_->header_limit(static_cast<std::uint32_t>(buffer_.size()));
  parser_->body_limit(limits.body);
  // A head that trickles in would otherwise hold the caller for as long as the peer likes.
  auto head_deadline = deadline;
  if (timeouts.receive.count() > 0) {
    head_deadline = std::min(deadline, std::chrono::steady_clock::now() + timeouts.receive);
  }
  connection_->LimitReadsUntil(head_deadline);
  ReadHead(limits.head);
  connection_->LimitReadsUntil(deadline);
}

HttpExchange::~HttpExchange() = default;

void HttpExchange::ReadHead(std::size_t limit) {
  const auto receive_through = [&](std::string_view end) {
    while (unparsed_.substr(0, limit).find(end) == npos) {
      if (unparsed_.size() >= limit) throw TransferError(Step::kRead, "response head too long");
      if (!Receive()) throw TransferError(Step::kCutShort, "closed before the response head ended");
    }
    return std::string(unparsed_.substr(0, unparsed_.find(end) + end.size()));
  };

  std::string version;
  std::istringstream(receive_through(kLineEnd)) >> version >> head_.status;
  head_.is_http = version.starts_with("HTTP/");
  if (!head_.is_http) return;

  std::string head = receive_through(kHeadEnd);
  unparsed_.remove_prefix(head.size());
  // The parser insists on a blank after the status, which servers without a reason phrase omit.
  head.insert(head.find(kLineEnd), " ");
  error_code error;
  parser_->put(boost::asio::buffer(head), error);
  if (error) throw TransferError(Step::kRead, error.message());
  head_.fields = parser_->TakeFields();
  if (const auto length = parser_->content_length()) head_.content_length = *length;
}

std::string_view HttpExchange::ReadBody() {
  bool starved = unparsed_.empty();
  while (!parser_->is_done()) {
    error_code error;
    if (starved && !Receive()) {
      parser_->put_eof(error);
      if (error) throw TransferError(Step::kCutShort, error.message());
      break;
    }
    unparsed_.remove_prefix(parser_->put(boost::asio::buffer(unparsed_), error));
    if (error && error != http::error::need_more) throw TransferError(Step::kRead, error.message());
    if (const auto piece = parser_->TakePiece(); !piece.empty()) return piece;
    starved = error || unparsed_.empty();
  }
  return {};
}

bool HttpExchange::Receive() {
  const std::size_t kept = unparsed_.size();
  if (kept + read_size_ > buffer_.size()) throw TransferError(Step::kRead, "chunk header too long");
  if (kept > 0) std::memmove(buffer_.data(), unparsed_.data(), kept);
  const std::size_t count = connection_->ReadSome({buffer_.data() + kept, read_size_});
  unparsed_ = {buffer_.data(), kept + count};
  return count > 0;
}

}  // namespace utility::net
