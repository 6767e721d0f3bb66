/*
 * Accepts loopback connections on one thread and serves each on a worker of its own: an optional
 * TLS handshake, one request read, then the script's reply sent and ended as it asks. Peer hides
 * whether bytes pass through TLS or the bare socket. The acceptor, the workers and the test's
 * thread share the list of requests and the set of open sockets under one mutex. The destructor
 * relies on that set to wake workers that are blocked on a peer.
 */
#include "tests/support/scripted_server/scripted_server.h"

#include <arpa/inet.h>
#include <glog/logging.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/json/serialize.hpp>
#include <csignal>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "tests/support/main/environment.h"
#include "tests/support/scripted_server/test_authority.h"

namespace test {
namespace {

namespace http = boost::beast::http;
using Ending = Reply::Ending;

// The server's end of one connection.
class Peer {
 public:
  explicit Peer(int socket) : socket_(socket) {
    const int on = 1;
    // Without this, small pieces of a trickling reply could be held back and merged.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }

  // False when the client breaks off, for instance because it refuses the certificate. Serve then
  // drops the connection, and no request is listed.
  bool Handshake(SSL_CTX* context) {
    tls_.reset(SSL_new(context));
    SSL_set_fd(tls_.get(), socket_);
    return SSL_accept(tls_.get()) == 1;
  }

  std::optional<ReceivedRequest> ReadRequest() {
    http::request_parser<http::string_body> parser;
    parser.header_limit(1 << 20);
    parser.body_limit(1 << 30);
    std::string received;
    std::size_t parsed = 0;
    for (boost::beast::error_code error; !parser.is_done();) {
      // Reads only when the parser wants more or has used up everything. If "GET / HT" arrives
      // first, the parser reports need_more, and the next read extends the same text. Bytes of a
      // body that came along with the header are parsed without a read, which could block for
      // ever.
      if ((error || parsed == received.size()) && !ReadMore(received)) return std::nullopt;
      parsed += parser.put(boost::asio::buffer(received) + parsed, error);
      if (error && error != http::error::need_more) return std::nullopt;
    }
    const auto& message = parser.get();
    ReceivedRequest request{.method = message.method_string(),
                            .target = message.target(),
                            .body = message.body(),
                            .head = received.substr(0, received.find("\r\n\r\n") + 4),
                            .resumed_session = tls_ && SSL_session_reused(tls_.get()) == 1};
    for (const auto& field : message)
      request.fields.emplace_back(field.name_string(), field.value());
    return request;
  }

  // Ten bytes with a piece_size of 4 go out as 4, 4 and 2. A write may take less than it was
  // given, so only the count it reports is dropped. When the peer has gone, the reply stops
  // without its ending. Empty bytes go straight to End.
  void Send(const Reply& reply) {
    for (std::string_view rest = reply.bytes; !rest.empty();) {
      const auto piece = reply.piece_size > 0 ? rest.substr(0, reply.piece_size) : rest;
      const auto count = tls_ ? SSL_write(tls_.get(), piece.data(), static_cast<int>(piece.size()))
                              : write(socket_, piece.data(), piece.size());
      if (count <= 0) return;
      rest.remove_prefix(count);
      std::this_thread::sleep_for(reply.pause);
    }
    End(reply.ending);
  }

  // Does not close the socket; the worker does that afterwards. SSL_shutdown tells the peer of the
  // end, which kCut leaves out. With a linger time of 0, the later close sends a reset. A stall
  // swallows input until the peer, or the destructor of Impl, ends the connection.
  void End(Ending ending) {
    if (ending == Ending::kClose && tls_) SSL_shutdown(tls_.get());
    if (ending == Ending::kReset) {
      const linger at_once{.l_onoff = 1, .l_linger = 0};
      setsockopt(socket_, SOL_SOCKET, SO_LINGER, &at_once, sizeof at_once);
    }
    for (std::string ignored; ending == Ending::kStall && ReadMore(ignored);) ignored.clear();
  }

 private:
  bool ReadMore(std::string& received) {
    char buffer[16 * 1024];
    const auto count =
        tls_ ? SSL_read(tls_.get(), buffer, sizeof buffer) : read(socket_, buffer, sizeof buffer);
    if (count > 0) received.append(buffer, count);
    return count > 0;
  }

  int socket_;
  std::unique_ptr<SSL, decltype(&SSL_free)> tls_{nullptr, SSL_free};
};

}  // namespace

std::string ReceivedRequest::Field(std::string_view name) const {
  for (const auto& [field, value] : fields) {
    if (boost::beast::iequals(field, name)) return value;
  }
  return {};
}

std::string ReceivedRequest::Path() const {
  return target.substr(0, target.find('?'));
}

// The body's first line serves as the boundary. If it is "--X", the value runs from the empty line
// after the part's fields to the next "\r\n--X", which also matches the closing "--X--".
std::string ReceivedRequest::FormPart(std::string_view name) const {
  const auto part = body.find("form-data; name=\"" + std::string(name) + '"');
  if (part == std::string::npos) return {};
  const std::string boundary = "\r\n" + body.substr(0, body.find("\r\n"));
  const auto start = body.find("\r\n\r\n", part) + 4;
  return body.substr(start, body.find(boundary, start) - start);
}

Reply Reply::Http(int status, std::string_view body, const std::vector<std::string>& fields) {
  std::string bytes = "HTTP/1.1 " + std::to_string(status) + " Scripted\r\n";
  for (const auto& field : fields) bytes += field + "\r\n";
  // Counted from the body, so "ok" gives 2. A reply that is to lie about its length has to fill in
  // `bytes` itself.
  bytes += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  bytes += body;
  return {std::move(bytes)};
}

class ScriptedServer::Impl {
 public:
  Impl(Script script, Transport transport, Address family)
      : script_(std::move(script)),
        transport_(transport),
        listener_(
            socket(family == Address::kIpv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    // Stays null for kPlain, and that decides both the scheme of the origin and whether Serve does
    // a handshake.
    if (transport != Transport::kPlain) tls_ = MakeServerContext(transport);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    sockaddr_in6 address6{.sin6_family = AF_INET6, .sin6_addr = in6addr_loopback};
    const bool is_ipv6 = family == Address::kIpv6;
    auto* generic =
        is_ipv6 ? reinterpret_cast<sockaddr*>(&address6) : reinterpret_cast<sockaddr*>(&address);
    socklen_t size = is_ipv6 ? sizeof address6 : sizeof address;
    // The port is left at 0, so the system picks a free one, and getsockname writes it back into
    // the address. As the socket already listens here, clients may connect before the acceptor
    // runs.
    PCHECK(bind(listener_, generic, size) == 0 && listen(listener_, SOMAXCONN) == 0 &&
           getsockname(listener_, generic, &size) == 0);
    const std::string host = is_ipv6 ? "[::1]:" : "127.0.0.1:";
    origin_ = (tls_ ? "https://" : "http://") + host +
              std::to_string(ntohs(is_ipv6 ? address6.sin6_port : address.sin_port));
    // Started last, since the thread uses the mutex and the containers that are declared after it.
    acceptor_ = std::thread([this] { Accept(); });
  }

  // The order matters. Shutting the listener down wakes accept4, and once the acceptor is joined
  // no worker can be added. Shutting the open sockets down then ends blocked reads and writes. The
  // lock is released before the joins, because each worker takes it to leave the set.
  ~Impl() {
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    close(listener_);
    {
      const std::lock_guard lock(mutex_);
      for (const int socket : open_sockets_) shutdown(socket, SHUT_RDWR);
    }
    for (auto& worker : workers_) worker.join();
  }

  const std::string& origin() const { return origin_; }

  std::vector<ReceivedRequest> Requests() {
    const std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  void Accept() {
    // The workers inherit the mask. They write to peers that hang up; the code under test must
    // still cope with the signal by itself.
    sigset_t broken_pipe;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);

    for (;;) {
      // Retries after an interrupting signal; other failures, such as the listener's shutdown, end
      // the loop. SOCK_CLOEXEC keeps programs that the test starts from holding the connection
      // open.
      const int socket = TEMP_FAILURE_RETRY(accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
      if (socket < 0) return;
      const std::lock_guard lock(mutex_);
      open_sockets_.insert(socket);
      workers_.emplace_back([this, socket] {
        Serve(Peer(socket));
        // Erasing and closing under one lock keeps the destructor from shutting down a number that
        // the system has meanwhile given to another file.
        const std::lock_guard lock(mutex_);
        open_sockets_.erase(socket);
        close(socket);
      });
    }
  }

  void Serve(Peer peer) {
    if (transport_ == Transport::kTlsSilentHandshake) return peer.End(Ending::kStall);
    if (transport_ == Transport::kTlsDrippingHandshake) {
      // A handshake record of 16 KiB, which the client reads whole before it answers.
      Reply drip{"\x16\x03\x03\x40\x00" + std::string(16 * 1024, '\x02')};
      // No handshake has been made, so the bytes go out bare. At one every 20 ms, more than 16,000
      // of them take over five minutes.
      drip.piece_size = 1;
      drip.pause = std::chrono::milliseconds(20);
      return peer.Send(drip);
    }
    if (tls_ && !peer.Handshake(tls_.get())) return;
    const auto request = peer.ReadRequest();
    if (!request) return;
    {
      // The lock ends before the script runs, so scripts can overlap and may call Requests
      // themselves.
      const std::lock_guard lock(mutex_);
      requests_.push_back(*request);
    }
    peer.Send(script_(*request));
  }

  const Script script_;
  const Transport transport_;
  TlsContext tls_{nullptr, SSL_CTX_free};
  const int listener_;
  std::string origin_;
  std::thread acceptor_;
  std::vector<std::thread> workers_;

  std::mutex mutex_;
  std::set<int> open_sockets_;
  std::vector<ReceivedRequest> requests_;
};

ScriptedServer::ScriptedServer(Script script, Transport transport, Address address)
    : impl_(std::make_unique<Impl>(std::move(script), transport, address)) {}

ScriptedServer::ScriptedServer(Reply reply, Transport transport, Address address)
    : ScriptedServer([reply = std::move(reply)](const ReceivedRequest&) { return reply; },
                     transport, address) {}

// Defined here because unique_ptr needs the complete Impl to destroy it.
ScriptedServer::~ScriptedServer() = default;

std::string ScriptedServer::Url(std::string_view target) const {
  return impl_->origin() + std::string(target);
}

std::vector<ReceivedRequest> ScriptedServer::Requests() const {
  return impl_->Requests();
}

std::filesystem::path ScriptedServer::CaFile() {
  const auto path = Home() / "test-authority.pem";
  if (!exists(path)) WriteFile(path, AuthorityPem());
  return path;
}

void UseServiceConfig(const std::vector<std::pair<std::string, std::string>>& settings) {
  boost::json::object config{{"ca_file", ScriptedServer::CaFile().string()}};
  // Comes after ca_file, so a setting of that name replaces it.
  for (const auto& [key, value] : settings) config[key] = value;
  const auto path = Home() / "service.json";
  WriteFile(path, boost::json::serialize(config));
  setenv("QV_SERVICE_CONFIG", path.c_str(), 1);
}

}  // namespace test
