#include "platform/os/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace os {
namespace {

constexpr int kSocketFlags = SOCK_CLOEXEC | SOCK_NONBLOCK;
constexpr std::chrono::milliseconds kPauseAfterFailure{100};

int NewSocket() {
  return socket(AF_UNIX, SOCK_SEQPACKET | kSocketFlags, 0);
}

// Binds or connects. An address holds only 107 bytes, so it names the folder by a descriptor.
bool Attach(decltype(connect) operation, int descriptor, const std::filesystem::path& path) {
  const int folder = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const std::string name =
      "/proc/self/fd/" + std::to_string(folder) + "/" + path.filename().string();
  sockaddr_un address{.sun_family = AF_UNIX};
  name.copy(address.sun_path, sizeof(address.sun_path) - 1);
  const int result = operation(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  const int error = errno;
  close(folder);
  errno = error;
  return result == 0;
}

}  // namespace

std::optional<LocalSocket> LocalSocket::Connect(const std::string& path) {
  LocalSocket connection(NewSocket());
  if (!Attach(connect, connection.descriptor_, path)) return std::nullopt;
  if (connection.IsPeerThisUser()) return connection;
  errno = EACCES;
  return std::nullopt;
}

LocalSocket::LocalSocket(LocalSocket&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  return *this;
}

LocalSocket::~LocalSocket() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool LocalSocket::Send(std::string_view message, std::size_t* written) {
  const ssize_t sent = send(descriptor_, message.data(), message.size(), MSG_NOSIGNAL);
  if (written) *written = sent > 0 ? static_cast<std::size_t>(sent) : 0;
  return sent == std::ssize(message);
}

std::optional<std::string> LocalSocket::Receive(std::size_t max_size,
                                                std::chrono::milliseconds time_limit) {
  pollfd wanted{.fd = descriptor_, .events = POLLIN};
  if (poll(&wanted, 1, static_cast<int>(time_limit.count())) <= 0) return std::nullopt;
  std::string message(max_size, '\0');
  // With MSG_TRUNC the result is the message's whole length, even where that didn't fit.
  const ssize_t length = recv(descriptor_, message.data(), message.size(), MSG_TRUNC);
  if (length <= 0 || length > std::ssize(message)) return std::nullopt;
  message.resize(length);
  return message;
}

bool LocalSocket::IsPeerThisUser() const {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return getsockopt(descriptor_, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == geteuid();
}

std::unique_ptr<LocalServer> LocalServer::Listen(const std::string& path) {
  unlink(path.c_str());
  LocalSocket listener(NewSocket());
  if (!Attach(bind, listener.descriptor_, path) || listen(listener.descriptor_, SOMAXCONN) != 0) {
    return nullptr;
  }
  return std::unique_ptr<LocalServer>(new LocalServer(std::move(listener), path));
}

LocalServer::LocalServer(LocalSocket listener, std::string path)
    : listener_(std::move(listener)), path_(std::move(path)) {}

LocalServer::~LocalServer() {
  unlink(path_.c_str());
}

void LocalServer::Serve(std::size_t max_request, std::chrono::milliseconds time_limit,
                        const Handler& handler) {
  using Clock = std::chrono::steady_clock;
  struct Client {
    LocalSocket socket;
    Clock::time_point deadline;
  };
  // All are watched at once, so that a client that says nothing holds up no other. One that says
  // nothing in time is hung up on, so that silent ones cannot use up the descriptors.
  std::vector<Client> clients;
  for (;;) {
    const auto now = Clock::now();
    std::erase_if(clients, [&](const Client& client) { return client.deadline <= now; });
    std::vector<pollfd> watched;
    auto wait = std::chrono::milliseconds::max();
    for (const auto& client : clients) {
      watched.push_back({client.socket.descriptor_, POLLIN});
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(client.deadline - now));
    }
    watched.push_back({listener_.descriptor_, POLLIN});
    const int timeout = clients.empty() ? -1 : static_cast<int>(wait.count());
    if (poll(watched.data(), watched.size(), timeout) < 0) continue;
    if (watched.back().revents & POLLHUP) return;

    std::vector<Client> waiting;
    for (std::size_t i = 0; i < clients.size(); ++i) {
      if (watched[i].revents == 0) {
        waiting.push_back(std::move(clients[i]));
      } else if (const auto request = clients[i].socket.Receive(max_request, {})) {
        clients[i].socket.Send(handler(*request));
      }
    }
    clients = std::move(waiting);

    if (watched.back().revents == 0) continue;
    LocalSocket client(accept4(listener_.descriptor_, nullptr, nullptr, kSocketFlags));
    if (client.descriptor_ < 0) {
      std::this_thread::sleep_for(kPauseAfterFailure);
    } else if (client.IsPeerThisUser()) {
      clients.push_back({std::move(client), Clock::now() + time_limit});
    }
  }
}

void LocalServer::Stop() {
  shutdown(listener_.descriptor_, SHUT_RDWR);
}

}  // namespace os
