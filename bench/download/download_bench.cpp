// download_bench serve <bytes>: prints an address on loopback and serves that many bytes from it.
// download_bench fetch <url> <file>: downloads as the client does and prints its peak memory in
// KiB.

#include <arpa/inet.h>
#include <glog/logging.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>

#include "utility/net/download_client.h"

namespace {

void Answer(int peer, std::size_t size) {
  // The request is read into the same block that is then sent as the body, so the body begins with
  // the request's own bytes. One read is taken for the whole request, and what it asks for is not
  // looked at.
  std::string block(1 << 20, 'v');
  if (read(peer, block.data(), block.size()) <= 0) return;
  const std::string head =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
  // With MSG_NOSIGNAL a peer that hangs up makes send fail, where SIGPIPE would end the server.
  send(peer, head.data(), head.size(), MSG_NOSIGNAL);
  while (size > 0) {
    // A send may take less than it was offered, so the size falls by what went out, and the next
    // turn offers the rest.
    const ssize_t sent = send(peer, block.data(), std::min(size, block.size()), MSG_NOSIGNAL);
    if (sent < 0) return;
    size -= sent;
  }
}

[[noreturn]] void Serve(std::size_t size) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind picks a free one, and getsockname reads it back for the printed
  // address.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t length = sizeof address;
  PCHECK(bind(listener, generic, length) == 0 && listen(listener, 1) == 0 &&
         getsockname(listener, generic, &length) == 0);
  // The flush matters: a reader on a pipe needs the address before the loop below starts to wait.
  std::cout << "http://127.0.0.1:" << ntohs(address.sin_port) << "/file" << std::endl;
  for (;;) {
    const int peer = accept(listener, nullptr, nullptr);
    Answer(peer, size);
    close(peer);
  }
}

bool Fetch(const std::string& url, const std::string& file) {
  using namespace utility::net;
  const DownloadCallback go_on = [](const auto&...) { return DOWNLOAD_CALLBACK_CONTINUE; };
  if (!CDownloadClient().Download(url, nbase::Utf8ToWide(file), 0, go_on, "")) return false;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << usage.ru_maxrss << '\n';
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Serve does not return, so what follows is for the other arguments.
  if (arguments.size() == 2 && arguments[0] == "serve") Serve(std::stoull(arguments[1]));
  const bool fetch = arguments.size() == 3 && arguments[0] == "fetch";
  return fetch && Fetch(arguments[1], arguments[2]) ? 0 : 1;
}
