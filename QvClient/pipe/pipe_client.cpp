/*
 * Connects to a local socket, sends text over it and collects the reply, with a limit on how long
 * it tries to connect and how long it waits for an answer. Open keeps the connected socket in the
 * object, and Write and Read work on that socket until Close drops it.
 */
#include "QvClient/pipe/pipe_client.h"

#include <glog/logging.h>

#include <cerrno>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kOpenTimeLimit = 2000ms;
constexpr auto kOpenRetryPause = 50ms;
constexpr auto kReadTimeLimit = 3000ms;
constexpr std::size_t kMaxReplySize = 1024;

}  // namespace

bool CPipeClient::Open(const std::string& pipe_path) {
  // An instance that has only just taken the lock is about to listen.
  const auto deadline = std::chrono::steady_clock::now() + kOpenTimeLimit;
  while (!(socket_ = os::LocalSocket::Connect(pipe_path))) {
    // Copied at once, because the calls that follow may change errno before it is logged.
    const int error = errno;
    if (std::chrono::steady_clock::now() >= deadline) {
      LOG(ERROR) << "CPipeClient::Open create pipe client failed:" << error;
      return false;
    }
    std::this_thread::sleep_for(kOpenRetryPause);
  }
  LOG(INFO) << "CPipeClient::Open create pipe client succeed.";
  return true;
}

bool CPipeClient::Write(const std::string& text) {
  LOG(INFO) << "CPipeClient::Write sending message to server: " << text;
  std::size_t written = 0;
  if (socket_->Send(text, &written)) return true;
  LOG(ERROR) << "CPipeClient::Write WriteFile failed:" << errno << " msg length=" << text.size()
             << " written " << written;
  return false;
}

bool CPipeClient::Read(std::string& text) {
  const auto reply = socket_->Receive(kMaxReplySize, kReadTimeLimit);
  // Appends, so what the caller already has in the string stays; without a reply the string is
  // left as it was.
  if (reply) text += *reply;
  return reply.has_value();
}
