/*
 * Creates, names and ends the client's worker threads, and registers them with the thread manager
 * so that tasks can be posted by ThreadId. StartWorkerThreads fills the caller's array, indexed by
 * id, and StopWorkerThreads empties it, where destroying an entry stops its thread. The UI thread
 * is not in that array; it registers itself through RegisterMainThread.
 */
#include "QvClient/main/worker_threads.h"

#include "platform/os/crash_guard.h"

namespace uthread {
namespace {

// A ThreadId is the index here, so the names must keep the enum's order. A name too many does not
// compile, but one too few leaves a null at the end.
constexpr std::array<const char*, kThreadCount> kThreadNames = {"QvClient_UI",
                                                                "QvClient_AVATAR_UI",
                                                                "QvClient_DB",
                                                                "QvClient_FILE",
                                                                "QvClient_PLAYER",
                                                                "QvClient_UPCOMING_PLAYER",
                                                                "QvClient_BANNER_PLAYER",
                                                                "QvClient_PIPE_SERVER",
                                                                "QvClient_LARGE_FILE",
                                                                "QvClient_VIDEO_DOWNLOAD",
                                                                "QvClient_BANNER_IMAGE",
                                                                "QvClient_POSTER_IMAGE_1",
                                                                "QvClient_POSTER_IMAGE_2",
                                                                "QvClient_POSTER_IMAGE_3",
                                                                "QvClient_NET",
                                                                "QvClient_NET_CHANNEL",
                                                                "QvClient_NET_PLAYER",
                                                                "QvClient_SUBTITLE_1",
                                                                "QvClient_SUBTITLE_2",
                                                                "QvClient_SUBTITLE_END",
                                                                "QvClient_LOG",
                                                                "QvClient_PINGBACK",
                                                                "QvClient_LENOVO_SDK",
                                                                "QvClient_MONITOR",
                                                                "QvClient_DEFAULT"};

}  // namespace

// Throws std::out_of_range for an id outside the table, kThreadCount included.
const char* GetThreadName(ThreadId id) {
  return kThreadNames.at(id);
}

CCustomThread::CCustomThread(ThreadId id, bool stop_flag)
    : FrameworkThread(GetThreadName(id)), id_(id), stop_flag_(stop_flag) {}

// Stop is called here and not left to the base class, because the thread still calls this class's
// Cleanup on its way out. RequestStop has to precede it, since Stop waits for the thread.
CCustomThread::~CCustomThread() {
  if (stop_flag_) RequestStop();
  Stop();
}

// Runs on the new thread itself, which matters for both calls: they apply to the thread that makes
// them.
void CCustomThread::Init() {
  os::ReserveCrashStack();
  nbase::ThreadManager::RegisterThread(id_);
}

void CCustomThread::Cleanup() {
  nbase::ThreadManager::UnregisterThread();
}

// Begins at kThreadDb because the ids before it get no worker. On failure the threads started so
// far keep running in `threads`, and it is the caller who must let go of them.
bool StartWorkerThreads(WorkerThreads& threads) {
  for (int number = kThreadDb; number < kThreadCount; ++number) {
    const auto id = static_cast<ThreadId>(number);
    // These two are asked to stop before they are waited for; see the destructor.
    const bool runs_downloads = id == kThreadLargeFile || id == kThreadVideoDownload;
    threads[id] = std::make_unique<CCustomThread>(id, runs_downloads);
    if (!threads[id]->Start()) return false;
  }
  return true;
}

void StopWorkerThreads(WorkerThreads& threads) {
  // One after another in the order of ids, so later workers still run while an earlier one ends.
  // Entries that were never filled are null, and resetting them does nothing.
  for (auto& thread : threads) thread.reset();
}

// Both ids name the calling thread, so work posted to kThreadAvatarUi runs on the UI thread too.
// If the first registration fails, the second is not tried.
bool RegisterMainThread() {
  return nbase::ThreadManager::RegisterThread(kThreadUi) &&
         nbase::ThreadManager::RegisterThread(kThreadAvatarUi);
}

void UnregisterMainThread() {
  nbase::ThreadManager::UnregisterThread();
}

}  // namespace uthread
