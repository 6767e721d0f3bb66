/*
 * Finds out whether another instance runs by locking one file in the runtime folder and then one
 * in the data folder, and passes messages to that instance over its pipe. The constructor settles
 * both the answer and the pipe path, which a caller can then give to ForwardToRunningInstance.
 */
#include "QvClient/pipe/single_instance.h"

#include <glog/logging.h>

#include <cerrno>

#include "QvClient/data/config/edition.h"
#include "QvClient/pipe/pipe_client.h"
#include "platform/os/folders.h"

namespace {

std::string DataLockPath() {
  return os::DataFolder().append(GetEdition().mutex_name);
}

}  // namespace

CInstanceLock::CInstanceLock() : pipe_path_(GetPipePath()) {
  os::CreatePrivateFolders(os::RuntimeFolder());
  const std::string path = os::RuntimeFolder().append(GetEdition().mutex_name);
  file_ = os::File::Open(path, os::File::Mode::kWrite);
  held_by_another_ = !file_ && errno == EWOULDBLOCK;
  if (held_by_another_) return;

  os::CreatePrivateFolders(os::DataFolder());
  data_file_ = os::File::Open(DataLockPath(), os::File::Mode::kWrite);
  if (data_file_) {
    // Emptied first, or a shorter path would keep the tail of a longer one from an earlier run.
    if (!data_file_->Truncate(0) || !data_file_->Write(pipe_path_)) {
      LOG(WARNING) << "CInstanceLock cannot name its pipe in " << DataLockPath();
    }
  } else if (errno == EWOULDBLOCK) {
    held_by_another_ = true;
    data_only_ = true;
    // An unreadable file gives an empty path, which ForwardToRunningInstance refuses without
    // connecting.
    pipe_path_ = os::ReadWholeFile(DataLockPath()).value_or("");
  }
}

std::string GetPipePath() {
  return os::RuntimeFolder().append(GetEdition().pipe_name);
}

bool ForwardToRunningInstance(const std::string& text, const std::string& pipe_path) {
  CPipeClient pipe;
  if (pipe_path.empty() || !pipe.Open(pipe_path) || !pipe.Write(text)) return false;
  // The message is delivered whatever the reply, and without one.
  std::string reply;
  pipe.Read(reply);
  pipe.Close();
  return true;
}
