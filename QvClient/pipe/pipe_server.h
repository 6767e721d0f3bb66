#pragma once

#include <memory>
#include <string>

#include "platform/os/local_socket.h"

// The running instance's end of the pipe. It hands each request to the main interface and answers
// "OK" or "ERROR".
class CPipeServer {
 public:
  // Listens at once, so that a request sent before Init waits for it.
  explicit CPipeServer(const std::string& pipe_path);

  // Serves on the calling thread until Stop. False, at once, when there is no pipe.
  bool Init();

  // Any thread; also before Init.
  void Stop();

 private:
  const std::unique_ptr<os::LocalServer> server_;
};
