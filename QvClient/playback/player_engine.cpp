/*
 * Queues the player's commands as tasks for the player thread, where a shared Kernel makes the
 * calls that may block. The UI thread keeps the other side: whether there is media, a flag that
 * expires with it, and counts of the commands still under way. A command that makes earlier engine
 * messages stale raises its count before it is posted, and its task reports back when done, which
 * lets OnCommandDone lower the count. While a media change is counted, the queries answer without
 * touching the player.
 */
#include "QvClient/playback/player_engine.h"

#include <glog/logging.h>

#include <utility>

#include "QvClient/data/channel/stream_url.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/playback/engine_messages.h"
#include "platform/base/thread.h"
#include "player/vlc_player.h"

using nbase::ThreadManager;

namespace {

double SecondsSince(nbase::Clock::time_point start) {
  return std::chrono::duration<double>(nbase::Clock::now() - start).count();
}

}  // namespace

// The engine, and the blocking steps that the player thread takes with it. `wanted` expires when
// the UI thread has asked for other media since.
class CPlayerEngine::Kernel {
 public:
  // Must run before a command that reports back, since ReportDone posts to surface_, which is null
  // until then.
  void Init(HWND surface, int volume) {
    const auto start = nbase::Clock::now();
    surface_ = surface;
    vlc.Init(surface, volume);
    LOG(INFO) << "CPlayerWindow::InitPlayerKernel init player kernel elapsed "
              << SecondsSince(start) << "seconds.";
  }

  void DoInternalPlay(const std::string& url, int start_ms, const std::string& log_line,
                      const nbase::WeakFlag& wanted) {
    // With two quick calls of Play, the first task may find its flag expired and return without
    // opening anything. PlayFrom gets the same test, to give up midway.
    if (wanted.expired()) return;
    vlc.PlayFrom(url, start_ms, [&] { return !wanted.expired(); });
    LOG(INFO) << log_line << channel::WithoutQueries(url);
  }

  void StopPlayerKernel() {
    const auto start = nbase::Clock::now();

    vlc.Stop();
    LOG(INFO) << "CPlayerWindow::StopPlayerKernel stop player kernel elapsed "
              << SecondsSince(start) << "seconds.";
  }

  void ReportDone(Command command) const {
    ui::PostMessage(surface_, UWM_PLAYER_COMMAND_DONE, command);
  }

  player::VLCPlayer vlc;

 private:
  HWND surface_ = nullptr;
};

CPlayerEngine::CPlayerEngine() : kernel_(std::make_shared<Kernel>()) {}

// The last reference travels in an empty task, so the player is destroyed on the player thread,
// behind the commands queued before it.
CPlayerEngine::~CPlayerEngine() {
  // Releasing libvlc waits for its threads.
  ThreadManager::PostTask(kThreadPlayer, [kernel = std::move(kernel_)] {});
}

void CPlayerEngine::Post(std::function<void(Kernel&)> task) const {
  ThreadManager::PostTask(kThreadPlayer,
                          [kernel = kernel_, task = std::move(task)] { task(*kernel); });
}

void CPlayerEngine::Init(HWND surface, int volume) {
  Post([=](Kernel& kernel) { kernel.Init(surface, volume); });
}

// Expires callbacks tied to the old media in any case, but queues a stop only if there was media:
// the first Play stops nothing, a second one does, and a repeated Stop adds no task.
void CPlayerEngine::BeginMediaChange(bool has_media) {
  media_flag_.Cancel();
  if (!std::exchange(has_media_, has_media)) return;
  // A count and not a flag: after two quick changes, the first report leaves 1 and the engine is
  // still unsettled.
  ++pending_[kChangeMedia];
  Post([](Kernel& kernel) {
    kernel.StopPlayerKernel();
    kernel.ReportDone(kChangeMedia);
  });
}

void CPlayerEngine::Play(const std::string& url, int start_ms, float rate, int volume,
                         std::string log_line) {
  BeginMediaChange(true);
  // A new audio output first reports a volume of its own.
  ++pending_[kSetVolume];
  // The weak flag is taken after BeginMediaChange, which cancels the one before. Taken earlier, it
  // would expire with the old media and the address would never open.
  Post([url, start_ms, log_line = std::move(log_line), wanted = media_flag_.GetWeakFlag(), rate,
        volume](Kernel& kernel) {
    kernel.DoInternalPlay(url, start_ms, log_line, wanted);
    // The engine drops what it is told while it has no media.
    if (kernel.vlc.GetRate() != rate) kernel.vlc.SetRate(rate);
    kernel.vlc.SetVolume(volume);
    // Reported even when the opening was given up, or the count would stay raised and volume
    // messages would be refused from then on.
    kernel.ReportDone(kSetVolume);
  });
}

void CPlayerEngine::Stop() {
  BeginMediaChange(false);
}

void CPlayerEngine::StopThen(std::function<void()> done) {
  Stop();
  // Queued behind the stop, so `done` follows it. It also runs when there was no media to stop.
  Post([done](Kernel&) { ThreadManager::PostTask(kThreadUi, done); });
}

void CPlayerEngine::Start() {
  Post([](Kernel& kernel) { kernel.vlc.Start(); });
}

void CPlayerEngine::Pause() {
  // libvlc would stop media that is still being opened.
  Post([](Kernel& kernel) {
    // Tested on the player thread, when the command's turn comes. A pause that has no effect here
    // is repeated by CPlayback at the next position.
    if (kernel.vlc.IsPlaying()) kernel.vlc.Pause();
  });
}

void CPlayerEngine::SetTime(int position_ms) {
  ++pending_[kSeek];
  Post([position_ms](Kernel& kernel) {
    kernel.vlc.SetTime(position_ms);
    kernel.ReportDone(kSeek);
  });
}

void CPlayerEngine::SetRate(float rate) {
  Post([rate](Kernel& kernel) { kernel.vlc.SetRate(rate); });
}

void CPlayerEngine::SetVolume(int volume) {
  ++pending_[kSetVolume];
  Post([volume](Kernel& kernel) {
    kernel.vlc.SetVolume(volume);
    kernel.ReportDone(kSetVolume);
  });
}

// libvlc makes its callers wait only during a stop, and every stop begins on this thread.

bool CPlayerEngine::IsPlaying() const {
  return IsSettled() && kernel_->vlc.IsPlaying();
}

bool CPlayerEngine::HasVideoOutput() const {
  return IsSettled() && kernel_->vlc.HasVideoOutput();
}

int CPlayerEngine::GetDuration() const {
  return IsSettled() ? kernel_->vlc.GetDuration() : 0;
}

ui::Size CPlayerEngine::GetResolution() const {
  return IsSettled() ? kernel_->vlc.GetResolution() : ui::Size();
}

std::vector<player::Subtitle> CPlayerEngine::GetSubtitleList() const {
  if (!IsSettled()) return {};
  return kernel_->vlc.GetSubtitleList();
}

int CPlayerEngine::GetSubtitle() const {
  return IsSettled() ? kernel_->vlc.GetSubtitle() : -1;
}

void CPlayerEngine::SetSubtitle(int track) {
  // Acts at once on the UI thread, unlike AddSubtitle, so it can overtake a file that is still
  // queued.
  if (IsSettled()) kernel_->vlc.SetSubtitle(track);
}

void CPlayerEngine::AddSubtitle(const std::string& path, bool select) {
  Post([path, select, wanted = media_flag_.GetWeakFlag()](Kernel& kernel) {
    if (!wanted.expired()) kernel.vlc.AddSubTitle(player::FileUrl(path), select);
  });
}

// A pending seek holds back only time messages, and a pending volume only volume messages. A media
// change holds back whatever is asked about here.
bool CPlayerEngine::Accepts(UINT message) const {
  if (message == WM_PLAYER_TIME_CHANGED && pending_[kSeek] > 0) return false;
  if (message == WM_PLAYER_VOLUME_CHANGED && pending_[kSetVolume] > 0) return false;
  return IsSettled();
}
