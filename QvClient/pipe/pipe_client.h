#pragma once

#include <optional>
#include <string>

#include "platform/os/local_socket.h"

// A second launch's end of the pipe. Its operations block, each for a few seconds at most.
class CPipeClient {
 public:
  bool Open(const std::string& pipe_path);

  // These two need an open pipe.
  bool Write(const std::string& text);
  bool Read(std::string& text);

  void Close() { socket_.reset(); }

 private:
  std::optional<os::LocalSocket> socket_;
};
