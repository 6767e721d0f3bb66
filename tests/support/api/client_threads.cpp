/*
 * Registers the calling thread as the UI thread and starts one worker for each id from kThreadDb
 * up to, but without, kThreadCount.
 */
#include "tests/support/api/client_threads.h"

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"

namespace test {

ClientThreads::ClientThreads() {
  nbase::ThreadManager::RegisterThread(kThreadUi);
  for (int id = kThreadDb; id < kThreadCount; ++id) workers_.emplace_back(id).Start();
}

ClientThreads::~ClientThreads() {
  CDataCenter::GetInstance().Shutdown();
  StopWorkers();
  nbase::ThreadManager::UnregisterThread();
}

}  // namespace test
