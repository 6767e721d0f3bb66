#include "QvClient/pipe/single_instance.h"

#include <cerrno>

#include "QvClient/data/config/edition.h"
#include "QvClient/pipe/pipe_client.h"
#include "platform/os/folders.h"

CInstanceLock::CInstanceLock() {
  os::CreatePrivateFolders(os::RuntimeFolder());
  const std::string path = os::RuntimeFolder().append(GetEdition().mutex_name);
  file_ = os::File::Open(path, os::File::Mode::kWrite);
  held_by_another_ = !file_ && errno == EWOULDBLOCK;
}

std::string GetPipePath() {
  return os::RuntimeFolder().append(GetEdition().pipe_name);
}

bool ForwardToRunningInstance(const std::string& text) {
  CPipeClient pipe;
  if (!pipe.Open(GetPipePath()) || !pipe.Write(text)) return false;
  // The message is delivered whatever the reply, and without one.
  std::string reply;
  pipe.Read(reply);
  pipe.Close();
  return true;
}
