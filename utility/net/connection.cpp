#include "utility/net/connection.h"

#include <glog/logging.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/write.hpp>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "platform/base/message_loop.h"
#include "utility/net/transfer_error.h"
#include "utility/service_config.h"

namespace utility::net {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;
using std::chrono::milliseconds;
using Step = TransferError::Step;
using Clock = std::chrono::steady_clock;

// How often a blocked operation looks at its thread's stop mark.
constexpr milliseconds kStopCheckInterval{50};

void ThrowIf(const error_code& error, Step step) {
  if (error) throw TransferError(step, error.message());
}

// A socket whose blocking reads and writes give up. Asio's own ignore SO_RCVTIMEO and wait for
// ever, and a timer around an asynchronous TLS write would count the time spent encrypting too.
class TimedSocket {
 public:
  using lowest_layer_type = tcp::socket::lowest_layer_type;
  using executor_type = tcp::socket::executor_type;

  TimedSocket(asio::io_context& io, Timeouts timeouts, Clock::time_point deadline)
      : io_(io), socket_(io), timeouts_(timeouts), deadline_(deadline) {}

  lowest_layer_type& lowest_layer() { return socket_.lowest_layer(); }

  void Connect(const tcp::resolver::results_type& endpoints) {
    error_code result;
    asio::async_connect(socket_, endpoints, [&](error_code error, const auto&) { result = error; });
    while (!io_.stopped()) {
      if (nbase::IsStopRequested()) ThrowIf(asio::error::operation_aborted, Step::kConnect);
      if (Clock::now() >= deadline_) ThrowIf(asio::error::timed_out, Step::kConnect);
      io_.run_for(
          std::min(kStopCheckInterval, std::chrono::ceil<milliseconds>(deadline_ - Clock::now())));
    }
    ThrowIf(result, Step::kConnect);
    socket_.set_option(tcp::no_delay(true), result);
    if (!result) socket_.non_blocking(true, result);
    ThrowIf(result, Step::kSetUp);
  }

  template <typename Buffers>
  std::size_t read_some(const Buffers& buffers, error_code& error) {
    return Await(POLLIN, std::min({DeadlineAfter(timeouts_.receive), read_deadline_, deadline_}),
                 error, [&] { return socket_.read_some(buffers, error); });
  }

  template <typename Buffers>
  std::size_t write_some(const Buffers& buffers, error_code& error) {
    return Await(POLLOUT, std::min(DeadlineAfter(timeouts_.send), deadline_), error,
                 [&] { return socket_.write_some(buffers, error); });
  }

  void LimitReadsUntil(Clock::time_point deadline) { read_deadline_ = deadline; }

 private:
  static Clock::time_point DeadlineAfter(milliseconds timeout) {
    return timeout.count() > 0 ? Clock::now() + timeout : Clock::time_point::max();
  }

  std::size_t Await(short event, Clock::time_point deadline, error_code& error, auto attempt) {
    while (!nbase::IsStopRequested()) {
      // Taken before the attempt, so that a thread that was not scheduled still gets a last one.
      const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
      const std::size_t count = attempt();
      if (error != asio::error::would_block) return count;
      if (left.count() <= 0) {
        error = asio::error::timed_out;
        return 0;
      }
      pollfd waiter{.fd = socket_.native_handle(), .events = event};
      poll(&waiter, 1, static_cast<int>(std::min(left, kStopCheckInterval).count()));
    }
    error = asio::error::operation_aborted;
    return 0;
  }

  asio::io_context& io_;
  tcp::socket socket_;
  Timeouts timeouts_;
  // Of the whole connection: its connect, handshake, writes and reads.
  const Clock::time_point deadline_;
  Clock::time_point read_deadline_ = Clock::time_point::max();
};

using TlsStream = asio::ssl::stream<TimedSocket&>;

// The certificate files that a context trusts, as they were when it read them.
using TrustedFiles =
    std::set<std::tuple<std::string, std::filesystem::file_time_type, std::uintmax_t>>;

TrustedFiles GetTrustedFiles() {
  TrustedFiles files;
  // The crash reporter talks to the production hosts even under the test marker.
  for (const auto& file :
       std::set{GetServiceConfig().ca_file, GetProductionServiceConfig().ca_file}) {
    if (file.empty()) continue;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    const auto size = std::filesystem::file_size(file, error);
    files.emplace(file, written, error ? 0 : size);
  }
  return files;
}

asio::ssl::context MakeTlsContext(const TrustedFiles& files) {
  asio::ssl::context context(asio::ssl::context::tlsv12_client);
  context.set_options(asio::ssl::context::no_compression);
  context.set_verify_mode(asio::ssl::verify_peer);
  // The system's folder is searched on demand; parsing its bundle would cost more than a request.
  SSL_CTX_set_default_verify_dir(context.native_handle());
  for (const auto& [file, written, size] : files) {
    error_code error;
    context.load_verify_file(file, error);
    LOG_IF(ERROR, error) << "MakeTlsContext cannot load " << file << ": " << error.message();
  }
  return context;
}

struct SessionFree {
  void operator()(SSL_SESSION* session) const { SSL_SESSION_free(session); }
};
using Session = std::unique_ptr<SSL_SESSION, SessionFree>;

// One TLS context for the process, and the last session with each server, so that a new
// connection resumes it instead of paying for a full handshake. A session is only offered to the
// host and port that it was made with, and after a handshake that verified that host. A new
// context, with no sessions, is made when the trusted certificate files change. Any thread.
class TlsClient {
 public:
  static TlsClient& GetInstance() {
    static auto* client = new TlsClient;  // Streams of other threads may outlive the statics.
    return *client;
  }

  // The context stays alive while a stream made with it does: the stream holds a reference.
  std::shared_ptr<asio::ssl::context> GetContext() {
    TrustedFiles files = GetTrustedFiles();
    std::lock_guard lock(mutex_);
    if (!context_ || files != files_) {
      context_ = std::make_shared<asio::ssl::context>(MakeTlsContext(files));
      files_ = std::move(files);
      sessions_.clear();
    }
    return context_;
  }

  void Handshake(TlsStream& stream, const asio::ssl::context& context, const Endpoint& endpoint) {
    SSL* ssl = stream.native_handle();
    // SSL_set1_host takes both names and numeric addresses.
    if (!SSL_set_tlsext_host_name(ssl, endpoint.host.c_str()) ||
        !SSL_set1_host(ssl, endpoint.host.c_str())) {
      throw TransferError(Step::kSetUp, "unusable server name");
    }
    const std::string key = endpoint.host + ":" + endpoint.port;
    Offer(ssl, context, key);
    error_code error;
    stream.handshake(TlsStream::client, error);
    if (error) Forget(context, key);
    ThrowIf(error, Step::kSetUp);
    Keep(ssl, context, key);
  }

 private:
  void Offer(SSL* ssl, const asio::ssl::context& context, const std::string& key) {
    std::lock_guard lock(mutex_);
    if (context_.get() != &context) return;
    const auto session = sessions_.find(key);
    if (session != sessions_.end()) SSL_set_session(ssl, session->second.get());
  }

  void Keep(SSL* ssl, const asio::ssl::context& context, const std::string& key) {
    // A copy: the connection's own is made unusable when it ends without telling the peer.
    Session session(SSL_SESSION_dup(SSL_get0_session(ssl)));
    if (!session || !SSL_SESSION_is_resumable(session.get())) return;
    std::lock_guard lock(mutex_);
    if (context_.get() == &context) sessions_[key] = std::move(session);
  }

  void Forget(const asio::ssl::context& context, const std::string& key) {
    std::lock_guard lock(mutex_);
    if (context_.get() == &context) sessions_.erase(key);
  }

  std::mutex mutex_;
  std::shared_ptr<asio::ssl::context> context_;
  TrustedFiles files_;
  std::map<std::string, Session> sessions_;
};

}  // namespace

struct Connection::Streams {
  Streams(Timeouts timeouts, Clock::time_point deadline) : socket(io, timeouts, deadline) {}

  asio::io_context io;
  TimedSocket socket;
  // Declared before the stream, which it outlives.
  std::shared_ptr<asio::ssl::context> tls_context;
  std::optional<TlsStream> tls;
};

Connection::Connection(const Endpoint& endpoint, Timeouts timeouts,
                       std::chrono::steady_clock::time_point deadline)
    : streams_(std::make_unique<Streams>(timeouts, deadline)) {
  // An empty host would resolve to this machine.
  if (endpoint.host.empty()) ThrowIf(asio::error::host_not_found, Step::kSetUp);
  error_code error;
  const auto addresses = tcp::resolver(streams_->io)
                             .resolve(endpoint.host, endpoint.port, tcp::resolver::flags(), error);
  ThrowIf(error, Step::kSetUp);
  streams_->socket.Connect(addresses);
  if (endpoint.is_https) {
    TlsClient& client = TlsClient::GetInstance();
    streams_->tls_context = client.GetContext();
    client.Handshake(streams_->tls.emplace(streams_->socket, *streams_->tls_context),
                     *streams_->tls_context, endpoint);
  }
}

Connection::~Connection() {
  error_code not_connected;
  streams_->socket.lowest_layer().shutdown(tcp::socket::shutdown_both, not_connected);
}

void Connection::Write(std::string_view bytes) {
  error_code error;
  if (streams_->tls) {
    asio::write(*streams_->tls, asio::buffer(bytes), error);
  } else {
    asio::write(streams_->socket, asio::buffer(bytes), error);
  }
  ThrowIf(error, Step::kSend);
}

void Connection::LimitReadsUntil(std::chrono::steady_clock::time_point deadline) {
  streams_->socket.LimitReadsUntil(deadline);
}

std::size_t Connection::ReadSome(std::span<char> buffer) {
  const asio::mutable_buffer target(buffer.data(), buffer.size());
  error_code error;
  const std::size_t count = streams_->tls ? streams_->tls->read_some(target, error)
                                          : streams_->socket.read_some(target, error);
  if (error == asio::error::eof) return 0;
  ThrowIf(error, error == asio::ssl::error::stream_truncated ? Step::kCutShort : Step::kRead);
  return count;
}

}  // namespace utility::net
