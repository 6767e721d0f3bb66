#pragma once

#include <memory>

#include "QvClient/main/interfaces/main_window.h"
#include "QvClient/main/worker_threads.h"
#include "platform/base/thread.h"

class CDownloadQueue;
class CLocalStoreOwner;
class CMainInterface;
class CPipeServer;
class CPlayService;
namespace os {
class TerminationWatcher;
}
namespace ui {
class Kit;
}

// The UI thread. Between Init and Cleanup it owns the workers, the local store and the windows.
class MainThread : public nbase::FrameworkThread {
 public:
  // The main window hands `downloads` and `play` to the windows that show them.
  MainThread(const EditionPages& edition_pages, CPipeServer& pipe_server, CDownloadQueue& downloads,
             CPlayService& play);
  ~MainThread() override;

  // Throws std::runtime_error when the workers cannot be started.
  void Init() override;
  void Cleanup() override;

  // Null when its skin could not be built; the loop then quits at once.
  CMainInterface* main_window() const { return main_window_; }

 private:
  void CreateMainWindow();

  const EditionPages edition_pages_;
  CPipeServer& pipe_server_;
  CDownloadQueue& downloads_;
  CPlayService& play_;
  uthread::WorkerThreads workers_;
  std::unique_ptr<CLocalStoreOwner> store_;
  std::unique_ptr<ui::Kit> kit_;
  CMainInterface* main_window_ = nullptr;
  std::unique_ptr<os::TerminationWatcher> termination_watcher_;
};
