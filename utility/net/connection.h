#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace utility::net {

struct Endpoint {
  bool is_https = false;
  std::string host;
  std::string port;
};

// How long one write or one read may stay blocked; 0 for no limit.
struct Timeouts {
  std::chrono::milliseconds send;
  std::chrono::milliseconds receive;
};

// A blocking connection over TCP or verified TLS 1.2. Every operation throws TransferError on
// failure, and also once the calling thread has been asked to stop.
class Connection {
 public:
  // Nothing of the connection, from its connect and handshake to its last read, waits beyond
  // `deadline`.
  Connection(const Endpoint& endpoint, Timeouts timeouts,
             std::chrono::steady_clock::time_point deadline =
                 std::chrono::steady_clock::time_point::max());
  ~Connection();

  void Write(std::string_view bytes);

  // Waits for at least one byte. Returns 0 when the peer has closed in good order.
  std::size_t ReadSome(std::span<char> buffer);

  // No read waits beyond `deadline`, however often the peer sends a little; the default lifts
  // the limit. The receive time-out still applies to each read.
  void LimitReadsUntil(std::chrono::steady_clock::time_point deadline =
                           std::chrono::steady_clock::time_point::max());

 private:
  struct Streams;
  std::unique_ptr<Streams> streams_;
};

}  // namespace utility::net
