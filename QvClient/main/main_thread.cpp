/*
 * Runs the client's start and end on the UI thread. Init builds in order of need: thread
 * registration, workers, local store, kit, browser engine and last the main window, which uses the
 * others. Cleanup first stops what can still send work to the windows, then takes down the windows
 * and what they stand on.
 */
#include "QvClient/main/main_thread.h"

#include <glog/logging.h>

#include <stdexcept>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/main/local_store.h"
#include "QvClient/pipe/pipe_server.h"
#include "platform/kit/kit.h"
#include "platform/os/folders.h"
#include "platform/os/termination.h"
#include "platform/web/cef_manager.h"
#include "utility/service_config.h"

MainThread::MainThread(const EditionPages& edition_pages, CPipeServer& pipe_server,
                       CDownloadQueue& downloads, CPlayService& play)
    : FrameworkThread(uthread::GetThreadName(kThreadUi)),
      edition_pages_(edition_pages),
      pipe_server_(pipe_server),
      downloads_(downloads),
      play_(play) {}

MainThread::~MainThread() = default;

void MainThread::Init() {
  // Comes before the workers start, so that their tasks can already post to the UI thread.
  uthread::RegisterMainThread();
  if (!uthread::StartWorkerThreads(workers_)) {
    throw std::runtime_error("create worker threads failed");
  }
  store_ = std::make_unique<CLocalStoreOwner>();
  kit_ = std::make_unique<ui::Kit>(
      ui::KitOptions{.application_name = std::string(GetEdition().program_word),
                     .theme_folder = os::ProgramFolder() + "resources/themes/default",
                     .edition = std::string(GetEdition().theme_variant)});
  web::CefManager::GetInstance().Initialize({.storage_folder = os::DataFolder() + "cef_temp/",
                                             .ca_file = utility::GetServiceConfig().ca_file});
  CreateMainWindow();
}

void MainThread::Cleanup() {
  // Goes first, so that a termination request no longer posts Exit to a window that is being taken
  // down.
  termination_watcher_.reset();

  // The workers' tasks use the windows, so they end first.
  pipe_server_.Stop();
  CDataCenter::GetInstance().Shutdown();
  uthread::StopWorkerThreads(workers_);

  // The pointer is borrowed, so it is cleared before the kit that owns the window goes.
  main_window_ = nullptr;
  web::CefManager::GetInstance().UnInitialize();
  // The kit goes before the store, so that windows being destroyed still find the store open.
  kit_.reset();
  store_.reset();
  CInterfaceComponent::GetInstance().Reset();
  uthread::UnregisterMainThread();
}

void MainThread::CreateMainWindow() {
  main_window_ = ::CreateMainWindow(edition_pages_, pipe_server_, downloads_, play_);
  // Init has no result to return, so the failure ends the loop instead. Cleanup copes with the
  // null window and the watcher that was not made.
  if (!main_window_) {
    LOG(ERROR) << "MainThread::Init the main window could not be created.";
    nbase::MessageLoop::Current()->Quit();
    return;
  }
  // The watcher's callback just posts; Exit itself runs as a task of the UI thread, where the
  // window belongs.
  termination_watcher_ = std::make_unique<os::TerminationWatcher>(
      [exit = nbase::Bind(&CMainInterface::Exit, main_window_)] {
        nbase::ThreadManager::PostTask(kThreadUi, exit);
      });
}
