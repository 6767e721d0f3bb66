#pragma once

#include <memory>
#include <vector>

#include "platform/os/file.h"

class CDownloadQueue;
class CPlayService;
struct LaunchCommand;

// The process-wide services that windows and workers take for granted: folders, logs, settings,
// the client's identity, acceleration, uploads, the download queue and the play. They are up for as
// long as this object lives, which is from before the first worker starts until after the last has
// ended.
class CClientServices {
 public:
  explicit CClientServices(const LaunchCommand& command);
  CClientServices(const CClientServices&) = delete;
  CClientServices& operator=(const CClientServices&) = delete;
  ~CClientServices();

  // The one download queue, for the windows that show it.
  CDownloadQueue& downloads() const { return *downloads_; }
  // The one play, for the player's window to show and the others to steer.
  CPlayService& play() const { return *play_; }

 private:
  void StartLogging();

  // Whoever clears the log folder spares the files that are locked.
  std::vector<os::File> log_locks_;
  std::unique_ptr<CDownloadQueue> downloads_;
  std::unique_ptr<CPlayService> play_;
};
