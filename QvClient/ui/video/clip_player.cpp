#include "QvClient/ui/video/clip_player.h"

#include <algorithm>
#include <utility>

#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "player/vlc_player.h"

using nbase::ThreadManager;

namespace {

constexpr int kDefaultVolume = 60;
constexpr int kMaxVolume = 100;

}  // namespace

struct CClipPlayer::Engine {
  Engine(HWND surface, std::string crop) : surface(surface), crop(std::move(crop)) {
    vlc.SetMute(true);
  }

  // These run on the worker.

  void Start() {
    if (!std::exchange(started, true)) vlc.Init(surface, volume);
  }

  void SetVolume(int value) {
    volume = value;
    vlc.SetVolume(volume);
  }

  // With nothing playing.
  void Play(const std::string& url, WPARAM number) {
    Start();
    ui::PostMessage(surface, UWM_PLAYER_COMMAND_DONE, number);
    if (vlc.Play(url)) {
      vlc.SetCropGeometry(crop);
    } else {
      ui::PostMessage(surface, WM_PLAYER_STATE_CHANGED, 0, player::PlayerState_EncounteredError);
    }
  }

  const HWND surface;
  const std::string crop;
  player::VLCPlayer vlc;
  int volume = kDefaultVolume;
  bool started = false;
};

CClipPlayer::CClipPlayer(ui::Window& surface, ThreadId thread, Delegate& delegate, std::string crop)
    : thread_(thread),
      delegate_(delegate),
      engine_(std::make_shared<Engine>(surface.GetHWND(), std::move(crop))),
      volume_(kDefaultVolume) {
  surface.AddMessageFilter(this);
}

CClipPlayer::~CClipPlayer() {
  // Releasing libvlc waits for its threads.
  ThreadManager::PostTask(thread_, [engine = std::move(engine_)] {});
}

void CClipPlayer::Prepare() {
  ThreadManager::PostTask(thread_, [engine = engine_] { engine->Start(); });
}

void CClipPlayer::Play(const std::string& url) {
  if (url.empty()) return;
  Stop();
  url_ = url;
  ThreadManager::PostTask(
      thread_, [engine = engine_, url, number = ++clip_number_, wanted = wanted_.GetWeakFlag()] {
        if (!wanted.expired()) engine->Play(url, number);
      });
}

void CClipPlayer::Stop() {
  if (!IsBusy()) return;
  url_.clear();
  has_picture_ = false;
  wanted_.Cancel();
  ThreadManager::PostTask(thread_, [engine = engine_] { engine->vlc.Stop(); });
}

void CClipPlayer::SetMute(bool mute) {
  mute_ = mute;
  ThreadManager::PostTask(thread_, [engine = engine_, mute] { engine->vlc.SetMute(mute); });
}

void CClipPlayer::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, kMaxVolume);
  ThreadManager::PostTask(thread_,
                          [engine = engine_, volume = volume_] { engine->SetVolume(volume); });
}

std::optional<LRESULT> CClipPlayer::FilterMessage(const ui::Message& message) {
  const bool is_news = IsBusy() && reporting_clip_ == clip_number_;
  switch (message.id) {
    case UWM_PLAYER_COMMAND_DONE:
      reporting_clip_ = message.wparam;
      return 0;
    case WM_PLAYER_TIME_CHANGED:
      if (is_news)
        OnTimeChanged(static_cast<int>(message.wparam), static_cast<int>(message.lparam));
      return 0;
    case WM_PLAYER_STATE_CHANGED:
      if (is_news) OnStateChanged(message.lparam);
      return 0;
    default:
      return std::nullopt;
  }
}

void CClipPlayer::OnTimeChanged(int position_ms, int length_ms) {
  if (!has_picture_ && position_ms > 0 && engine_->vlc.HasVideoOutput()) {
    has_picture_ = true;
    delegate_.OnClipPicture(std::string(url_));
  }
  if (has_picture_) delegate_.OnClipProgress(position_ms, length_ms);
}

void CClipPlayer::OnStateChanged(LPARAM state) {
  if (state != player::PlayerState_End && state != player::PlayerState_EncounteredError) return;
  const bool played_through = state == player::PlayerState_End && has_picture_;
  Stop();
  played_through ? delegate_.OnClipEnded() : delegate_.OnClipFailed();
}
