/*
 * Runs a blocking HTTP server with one thread that accepts and one thread per connection. The
 * constructor binds the port, and Start hands over the handler and begins to accept. Each
 * connection is served by Serve, with or without TLS, and Converse then loops over its requests:
 * parse, convert, call the handler, send head and body. The fields of the Response decide whether
 * the body is throttled, paused or cut, or the connection dropped.
 */
#include "tools/local_service/http/server.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/algorithm/string/case_conv.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <list>
#include <optional>
#include <sstream>
#include <thread>

#include "tools/local_service/http/text.h"

namespace local_service {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

// 512 MiB. A larger body makes the read throw, which ends the connection.
constexpr std::uint64_t kBodyLimit = 512 << 20;

// Tests start programs, and a socket that one of them inherited would outlive the server.
void CloseOnExec(int socket) {
  fcntl(socket, F_SETFD, FD_CLOEXEC);
}

Request ToRequest(http::request<http::string_body> message, const std::string& origin) {
  Request request{.method = message.method_string(),
                  .origin = origin,
                  .target = message.target(),
                  .body = std::move(message.body())};
  // Splits the copy in `request`, since the views must stay valid while the query is read.
  const auto [path, query] = SplitOnce(request.target, "?");
  request.path = path;
  for (const std::string_view pair : Split(query, "&")) {
    const auto [key, value] = SplitOnce(pair, "=");
    // Values stay percent-encoded until Param reads them. Of a repeated key the last value wins,
    // and a key without "=" gets an empty one.
    request.query[std::string(key)] = value;
  }
  for (const auto& field : message) {
    request.headers[boost::to_lower_copy(std::string(field.name_string()))] = field.value();
  }
  return request;
}

std::string Head(const Response& response, bool keep_alive) {
  http::response<http::empty_body> head;
  head.result(response.status);
  head.set(http::field::content_type, response.content_type);
  for (const auto& [name, value] : response.headers) head.set(name, value);
  // Set after the response's own headers so that it overrides theirs. It counts the whole body
  // even if less will be sent, which is how a client notices a cut.
  head.content_length(response.body.size());
  head.keep_alive(keep_alive);
  std::ostringstream text;
  text << head.base();
  return text.str();
}

// False when the response asked for the connection to be closed part-way.
// Sends a tenth of a second's worth at a time, so that a throttled answer still flows evenly.
template <typename Stream>
void SendThrottled(Stream& stream, std::string_view rest, std::size_t bytes_per_second) {
  // At least one byte, or a rate below 10 would never get anywhere.
  const std::size_t piece = std::max<std::size_t>(bytes_per_second / 10, 1);
  auto next = std::chrono::steady_clock::now();
  while (!rest.empty()) {
    const std::size_t sent = asio::write(stream, asio::buffer(rest.substr(0, piece)));
    rest.remove_prefix(sent);
    // The next deadline builds on the last one, so time spent writing doesn't slow the rate. At
    // 1000 bytes a second, each piece of 100 bytes moves it by 100,000 microseconds.
    next += std::chrono::microseconds(sent * 1'000'000 / bytes_per_second);
    std::this_thread::sleep_until(next);
  }
}

// False tells Converse to give up the connection before the body is complete. A throttled response
// ignores on_pause.
template <typename Stream>
bool SendBody(Stream& stream, const Response& response) {
  std::string_view rest = response.body;
  if (response.bytes_per_second > 0) {
    SendThrottled(stream, rest, response.bytes_per_second);
    return true;
  }
  if (response.on_pause) {
    // A `pause_at` beyond the end sends the whole body and then pauses.
    rest.remove_prefix(asio::write(stream, asio::buffer(rest.substr(0, response.pause_at))));
    if (!response.on_pause()) return false;
  }
  asio::write(stream, asio::buffer(rest));
  return true;
}

}  // namespace

class Server::Impl {
 public:
  Impl(int preferred_port, const std::filesystem::path& identity) {
    if (!identity.empty()) {
      tls_.emplace(asio::ssl::context::tls_server);
      // One file serves both calls: it holds the certificate and its key.
      tls_->use_certificate_chain_file(identity);
      tls_->use_private_key_file(identity, asio::ssl::context::pem);
    }
    // Port 0 lets the system choose, so the real number is read back afterwards.
    if (!Listen(preferred_port) && !Listen(0)) throw std::runtime_error("no free loopback port");
    port_ = acceptor_.local_endpoint().port();
  }

  // Shutting a socket down is what wakes a thread that is blocked on it.
  ~Impl() {
    // The order matters. The flag must be set before the accepting thread wakes, and that thread
    // must have ended before the list is read here. The members are destroyed after this body, the
    // connections first, and each of them joins its thread.
    stopping_ = true;
    shutdown(acceptor_.native_handle(), SHUT_RDWR);
    if (accepting_.joinable()) accepting_.join();
    for (Connection& connection : connections_) {
      shutdown(connection.socket.native_handle(), SHUT_RDWR);
    }
  }

  void Start(Handler handler) {
    handler_ = std::move(handler);
    accepting_ = std::thread([this] { Accept(); });
  }

  int port() const { return port_; }

  std::string origin() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
  }

 private:
  struct Connection {
    explicit Connection(tcp::socket accepted) : socket(std::move(accepted)) {}

    tcp::socket socket;
    std::atomic<bool> done = false;
    // Declared last, so it is joined before the socket and the flag it uses are destroyed.
    std::jthread thread;
  };

  bool Listen(int port) {
    // A fresh acceptor for each attempt, because a failed one is already open.
    acceptor_ = tcp::acceptor(context_, tcp::v4());
    CloseOnExec(acceptor_.native_handle());
    acceptor_.set_option(tcp::acceptor::reuse_address(true));
    boost::system::error_code error;
    acceptor_.bind({asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)}, error);
    if (!error) acceptor_.listen(tcp::acceptor::max_listen_connections, error);
    return !error;
  }

  void Accept() {
    while (!stopping_) {
      boost::system::error_code error;
      tcp::socket socket = acceptor_.accept(error);
      // Finished connections are cleared away whenever accept returns. Removing one joins its
      // thread, which has nothing left to do once `done` is set.
      connections_.remove_if([](const Connection& connection) { return connection.done.load(); });
      if (error) continue;
      CloseOnExec(socket.native_handle());
      socket.set_option(tcp::no_delay(true), error);
      // The thread keeps a reference to this element; a list never moves its elements.
      Connection& connection = connections_.emplace_back(std::move(socket));
      connection.thread = std::jthread([this, &connection] {
        Serve(connection.socket);
        // Tells the peer at once; the socket itself is closed only when the element is removed.
        shutdown(connection.socket.native_handle(), SHUT_RDWR);
        connection.done = true;
      });
    }
  }

  void Serve(tcp::socket& socket) try {
    if (!tls_) return Converse(socket);
    asio::ssl::stream<tcp::socket&> stream(socket, *tls_);
    stream.handshake(asio::ssl::stream_base::server);
    Converse(stream);
    stream.shutdown();
  } catch (const boost::system::system_error&) {
    // The peer has gone or speaks no HTTP: that ends its connection and nothing else.
  }

  template <typename Stream>
  void Converse(Stream& stream) {
    // Outlives the single request, because a read may already take in the start of the next one.
    boost::beast::flat_buffer buffer;
    for (bool keep_alive = true; keep_alive;) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(kBodyLimit);
      // The head is read on its own, since a client that expects "100 Continue" may hold back the
      // body until it is told to go on.
      http::read_header(stream, buffer, parser);
      if (boost::beast::iequals(parser.get()[http::field::expect], "100-continue")) {
        asio::write(stream, asio::buffer(std::string_view("HTTP/1.1 100 Continue\r\n\r\n")));
      }
      http::read(stream, buffer, parser);
      keep_alive = parser.keep_alive();

      const Request request = ToRequest(parser.release(), origin());
      const Response response = Handle(request);
      if (response.hang_up) return;
      asio::write(stream, asio::buffer(Head(response, keep_alive)));
      // HEAD gets the same head, with the length of the body, but no body.
      if (request.method != "HEAD" && !SendBody(stream, response)) return;
    }
  }

  // Serve catches only system errors, so another exception from the handler would leave the thread
  // and end the program. Here it becomes a 500 with its message.
  Response Handle(const Request& request) const try {
    return handler_(request);
  } catch (const std::exception& error) {
    return {.status = 500, .body = error.what()};
  }

  // Never run: the sockets need a context, but the calls here all block.
  asio::io_context context_;
  std::optional<asio::ssl::context> tls_;
  tcp::acceptor acceptor_{context_};
  int port_ = 0;
  Handler handler_;
  std::atomic<bool> stopping_ = false;
  std::thread accepting_;
  std::list<Connection> connections_;  // The accepting thread's, while that runs.
};

Server::Server(int preferred_port, const std::filesystem::path& identity)
    : impl_(std::make_unique<Impl>(preferred_port, identity)) {}

// Defined here, where Impl is complete, as the unique_ptr needs.
Server::~Server() = default;

void Server::Start(Handler handler) {
  impl_->Start(std::move(handler));
}

int Server::port() const {
  return impl_->port();
}

std::string Server::origin() const {
  return impl_->origin();
}

}  // namespace local_service
