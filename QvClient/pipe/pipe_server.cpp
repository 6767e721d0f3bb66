#include "QvClient/pipe/pipe_server.h"

#include <glog/logging.h>

#include <cerrno>

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"

namespace {

constexpr std::size_t kMaxRequestSize = 4096;
// A second launch writes its request as soon as it has connected.
constexpr std::chrono::milliseconds kRequestTimeLimit{5000};

// A request ends at a NUL, if it has one; a reply always does.
std::string GetAnswerToRequest(const std::string& request) {
  auto* main = CInterfaceComponent::GetMainInterface();
  const bool accepted = main && main->HandleIPCMessage(request.substr(0, request.find('\0')));
  return std::string(accepted ? "OK" : "ERROR") + '\0';
}

}  // namespace

CPipeServer::CPipeServer(const std::string& pipe_path)
    : server_(os::LocalServer::Listen(pipe_path)) {
  LOG_IF(ERROR, !server_) << "CPipeServer CreateNamedPipe failed:" << errno;
}

bool CPipeServer::Init() {
  if (server_) server_->Serve(kMaxRequestSize, kRequestTimeLimit, GetAnswerToRequest);
  return server_ != nullptr;
}

void CPipeServer::Stop() {
  if (server_) server_->Stop();
}
