#include "QvClient/pipe/pipe_server.h"

#include <glog/logging.h>

#include <cerrno>

namespace {

constexpr std::size_t kMaxRequestSize = 4096;
// A second launch writes its request as soon as it has connected.
constexpr std::chrono::milliseconds kRequestTimeLimit{5000};

}  // namespace

CPipeServer::CPipeServer(const std::string& pipe_path, Handler handler)
    : handler_(std::move(handler)), server_(os::LocalServer::Listen(pipe_path)) {
  LOG_IF(ERROR, !server_) << "CPipeServer CreateNamedPipe failed:" << errno;
}

bool CPipeServer::Init() {
  // A request ends at a NUL, if it has one; a reply always does.
  const auto answer = [this](const std::string& request) {
    const bool accepted = handler_(request.substr(0, request.find('\0')));
    return std::string(accepted ? "OK" : "ERROR") + '\0';
  };
  if (server_) server_->Serve(kMaxRequestSize, kRequestTimeLimit, answer);
  return server_ != nullptr;
}

void CPipeServer::Stop() {
  if (server_) server_->Stop();
}
