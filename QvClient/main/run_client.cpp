#include "QvClient/main/run_client.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/client_services.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/launch_command.h"
#include "QvClient/main/main_thread.h"
#include "QvClient/pipe/pipe_server.h"
#include "QvClient/pipe/single_instance.h"
#include "platform/os/folders.h"
#include "platform/os/termination.h"
#include "utility/crash_dump.h"

namespace {

void RunFirstInstance(const LaunchCommand& command, const EditionPages& pages) {
  CPipeServer pipe_server(GetPipePath(), &DeliverForwardedCommand);
  os::CatchTerminationSignals();
  utility::system::InstallCrashGuard();
  FLAGS_stderrthreshold = google::GLOG_FATAL;

  const CClientServices services(command);
  MainThread(pages, pipe_server, services.downloads(), services.play()).RunOnCurrentThread();
}

bool Forward(const LaunchCommand& command, const CInstanceLock& lock) {
  // A second launch has no log file; the terminal should hear only of its failures.
  const int level = std::exchange(FLAGS_minloglevel, google::GLOG_ERROR);
  const bool delivered =
      ForwardToRunningInstance(ipc::serialize(command.ToMessage()), lock.pipe_path());
  FLAGS_minloglevel = level;
  return delivered;
}

// Said where a second launch gives up, so that the user learns why nothing opened.
void SayWhyItEnds(const CInstanceLock& lock) {
  if (lock.IsHeldInDataFolderOnly()) {
    LOG(ERROR) << "Another client, started with another runtime folder, is using "
               << os::DataFolder() << "; it did not take this command.";
  } else {
    LOG(ERROR) << "Another client is running and did not take this command.";
  }
}

}  // namespace

bool DeliverForwardedCommand(const std::string& command) {
  auto* main = CInterfaceComponent::GetMainInterface();
  return main && main->HandleIPCMessage(command);
}

int RunClient(const Edition& edition, const EditionPages& pages, int argc,
              const char* const* argv) {
  SetEdition(edition);
  const LaunchCommand command = LaunchCommand::Parse(argc, argv);
  if (command.is_sub_process) return 0;

  // An instance that doesn't take the command is on its way out, and may be gone by a second try.
  constexpr int kAttempts = 2;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const CInstanceLock lock;
    if (!lock.IsAnotherInstanceRunning()) {
      RunFirstInstance(command, pages);
      break;
    }
    if (Forward(command, lock)) break;
    if (attempt == kAttempts) SayWhyItEnds(lock);
  }
  return 0;
}
