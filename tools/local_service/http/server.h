#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tools/local_service/http/response.h"
#include "tools/local_service/request.h"

namespace local_service {

// An HTTP server on one loopback port. Every connection has a thread, so a handler may block.
class Server {
 public:
  using Handler = std::function<Response(const Request&)>;

  // Takes `preferred_port` if it is free, else any free port. Speaks TLS when `identity` names a
  // PEM file with a certificate and its key. Connections queue until Start.
  explicit Server(int preferred_port, const std::filesystem::path& identity = {});

  // Closes all connections and waits for running handlers.
  ~Server();

  void Start(Handler handler);

  int port() const;
  std::string origin() const;

 private:
  class Impl;
  const std::unique_ptr<Impl> impl_;
};

}  // namespace local_service
