#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/os/local_socket.h"

// The running instance's end of the pipe. It hands each request to its handler and answers "OK"
// or "ERROR".
class CPipeServer {
 public:
  // Whether the command was taken. Runs on the serving thread.
  using Handler = std::function<bool(const std::string& command)>;

  // Listens at once, so that a request sent before Init waits for it.
  CPipeServer(const std::string& pipe_path, Handler handler);

  // Serves on the calling thread until Stop. False, at once, when there is no pipe.
  bool Init();

  // Any thread; also before Init.
  void Stop();

 private:
  const Handler handler_;
  const std::unique_ptr<os::LocalServer> server_;
};
