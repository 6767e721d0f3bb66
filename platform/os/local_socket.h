#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Whole messages between the processes of one user, over a socket that is named by a path. After
// a failure, errno tells why.
namespace os {

// One end of a connection. One thread at a time.
class LocalSocket {
 public:
  // Never waits: the server's queue takes the connection, and the first message with it.
  static std::optional<LocalSocket> Connect(const std::string& path);

  LocalSocket(LocalSocket&& other) noexcept;
  LocalSocket& operator=(LocalSocket&& other) noexcept;
  ~LocalSocket();

  // True when the whole message went; `written` learns how many bytes did.
  bool Send(std::string_view message, std::size_t* written = nullptr);

  // Nothing when the time ran out, the peer hung up or the message is longer than `max_size`.
  std::optional<std::string> Receive(std::size_t max_size, std::chrono::milliseconds time_limit);

 private:
  friend class LocalServer;

  explicit LocalSocket(int descriptor) : descriptor_(descriptor) {}

  bool IsPeerThisUser() const;

  int descriptor_;
};

// Answers one request on each connection. Peers of another user are hung up on.
class LocalServer {
 public:
  using Handler = std::function<std::string(const std::string& request)>;

  // Clients can connect and send from now on; they are answered once Serve runs. Replaces what an
  // earlier server left at `path`, so the caller must know that none is running.
  static std::unique_ptr<LocalServer> Listen(const std::string& path);

  ~LocalServer();

  // Blocks until Stop, and refuses new clients from then on. A request longer than `max_request`
  // gets no answer, and a client that sends none within `time_limit` is hung up on.
  void Serve(std::size_t max_request, std::chrono::milliseconds time_limit, const Handler& handler);

  // Any thread; also before Serve.
  void Stop();

 private:
  LocalServer(LocalSocket listener, std::string path);

  LocalSocket listener_;
  const std::string path_;
};

}  // namespace os
