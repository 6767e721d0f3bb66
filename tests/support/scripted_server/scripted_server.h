#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

struct ReceivedRequest {
  std::string method;
  std::string target;
  // In the order in which they were sent.
  std::vector<std::pair<std::string, std::string>> fields;
  std::string body;
  // The request line and the fields as text, with the empty line that ends them.
  std::string head;
  // Over TLS, whether the client resumed an earlier session instead of a full handshake.
  bool resumed_session = false;

  // Ignores case. Empty when the field is absent.
  std::string Field(std::string_view name) const;
  // The target without its query.
  std::string Path() const;
  // One part of a multipart body. Empty when there is none of that name.
  std::string FormPart(std::string_view name) const;
};

// What the server does with a request. The bytes go out as they are, so they can lie.
struct Reply {
  enum class Ending {
    kClose,
    // Closes without telling a TLS peer first.
    kCut,
    kReset,
    // Keeps the connection open, and silent, until the peer gives up.
    kStall,
  };

  std::string bytes;
  Ending ending = Ending::kClose;
  // When not 0, the bytes trickle out in pieces of this size, with `pause` after each.
  std::size_t piece_size = 0;
  std::chrono::milliseconds pause{0};

  // A well-formed reply. Each of `fields` is a line without its end, such as "ETag: abc".
  static Reply Http(int status, std::string_view body, const std::vector<std::string>& fields = {});
  static Reply Silence() { return {"", Ending::kStall}; }
};

// An HTTP server on a free loopback port that answers as its script says, one request for each
// connection. The script runs on the server's threads, for several connections at once.
class ScriptedServer {
 public:
  using Script = std::function<Reply(const ReceivedRequest&)>;

  enum class Transport {
    kPlain,
    // With a certificate for 127.0.0.1 and localhost from the authority of CaFile().
    kTls,
    // The ways in which a TLS server can be unacceptable.
    kTlsUntrusted,
    kTlsWrongName,
    kTlsExpired,
    kTls13Only,
    kTlsSilentHandshake,
    // Sends the beginning of a long handshake record one byte at a time, each well within any
    // read's time-out.
    kTlsDrippingHandshake,
  };

  enum class Address { kIpv4, kIpv6 };

  explicit ScriptedServer(Script script, Transport transport = Transport::kPlain,
                          Address address = Address::kIpv4);
  // Gives every request the same reply.
  explicit ScriptedServer(Reply reply, Transport transport = Transport::kPlain,
                          Address address = Address::kIpv4);
  ~ScriptedServer();

  // "scheme://127.0.0.1:port" or "scheme://[::1]:port" followed by `target`.
  std::string Url(std::string_view target = "") const;

  // A request is listed before its reply is sent.
  std::vector<ReceivedRequest> Requests() const;

  // Writes the test authority's certificate into the test's home.
  static std::filesystem::path CaFile();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes a service.json into the test's home that trusts the test authority and holds `settings`,
// and names it in QV_SERVICE_CONFIG.
void UseServiceConfig(const std::vector<std::pair<std::string, std::string>>& settings = {});

}  // namespace test
