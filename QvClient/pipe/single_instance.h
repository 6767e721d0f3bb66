#pragma once

#include <optional>
#include <string>

#include "platform/os/file.h"

// One instance of an edition runs for each user. It holds a lock, which ends with the process
// however that ends, and listens on a pipe; both lie in the user's runtime folder. A client
// started with another runtime folder would still share the store and the download folder, so
// the instance also locks its data folder, and keeps there the path of its pipe.
class CInstanceLock {
 public:
  CInstanceLock();

  // False too when the lock could not be made at all: that is no reason not to start.
  bool IsAnotherInstanceRunning() const { return held_by_another_; }
  // Where the running instance listens: this runtime folder's pipe, or the one that the
  // instance holding the data folder named. Empty when that instance has not named it yet.
  const std::string& pipe_path() const { return pipe_path_; }
  // Another instance holds the data folder but not this runtime folder.
  bool IsHeldInDataFolderOnly() const { return data_only_; }

 private:
  std::optional<os::File> file_;
  std::optional<os::File> data_file_;
  bool held_by_another_ = false;
  bool data_only_ = false;
  std::string pipe_path_;
};

std::string GetPipePath();

// False when no instance took the message.
bool ForwardToRunningInstance(const std::string& text,
                              const std::string& pipe_path = GetPipePath());
