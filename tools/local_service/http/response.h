#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace local_service {

struct Response {
  int status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;
  std::map<std::string, std::string> headers;

  // Close the connection and send nothing.
  bool hang_up = false;

  // When set, it is called after `pause_at` bytes of the body; unless it answers true, the
  // connection is closed there.
  std::function<bool()> on_pause;
  std::size_t pause_at = 0;

  // When above 0, the body goes out at no more than so many bytes a second.
  std::size_t bytes_per_second = 0;
};

inline Response NotFound() {
  return {.status = 404, .body = "Not found\n"};
}

}  // namespace local_service
