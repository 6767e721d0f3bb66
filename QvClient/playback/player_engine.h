#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"
#include "player/player.h"

// The player window's hold on the media engine. Commands return at once and run in their order on
// the player thread; queries never wait for it. UI thread only.
//
// The engine's messages lag behind the commands, so a position may still be that of the previous
// episode, or the one before a seek. Each such command therefore sends UWM_PLAYER_COMMAND_DONE down
// the same path as those messages, and Accepts refuses the ones that arrive ahead of it.
class CPlayerEngine {
 public:
  CPlayerEngine();
  CPlayerEngine(const CPlayerEngine&) = delete;
  CPlayerEngine& operator=(const CPlayerEngine&) = delete;
  ~CPlayerEngine();

  void Init(HWND surface, int volume);

  // `log_line` is written, followed by the address without its query, once the engine has it.
  // The media begins at `rate` and `volume`.
  void Play(const std::string& url, int start_ms, float rate, int volume, std::string log_line);
  void Stop();
  // Runs `done` on the UI thread once the engine has stopped.
  void StopThen(std::function<void()> done);
  // True from Play until Stop.
  bool HasMedia() const { return has_media_; }
  // Ties a callback to the current media: the next Play or Stop drops it.
  template <typename Function>
  auto WhileThisMedia(Function function) const {
    return media_flag_.ToWeakCallback(std::move(function));
  }

  void Start();
  // No effect on media that has not begun to play.
  void Pause();
  void SetTime(int position_ms);

  // The play's model has what they are; Play applies them again to new media.
  void SetRate(float rate);
  void SetVolume(int volume);

  // Empty answers, and no effect, while the media is being changed.
  bool IsPlaying() const;
  bool HasVideoOutput() const;
  int GetDuration() const;
  ui::Size GetResolution() const;
  std::vector<player::Subtitle> GetSubtitleList() const;
  int GetSubtitle() const;
  void SetSubtitle(int track);
  void AddSubtitle(const std::string& path, bool select);

  // Whether an engine message is news of the current state.
  bool Accepts(UINT message) const;
  void OnCommandDone(WPARAM command) { --pending_[command]; }

 private:
  enum Command { kChangeMedia, kSeek, kSetVolume, kCommandCount };
  class Kernel;

  void Post(std::function<void(Kernel&)> task) const;
  void BeginMediaChange(bool has_media);
  bool IsSettled() const { return has_media_ && pending_[kChangeMedia] == 0; }

  std::shared_ptr<Kernel> kernel_;  // Shared with the tasks of the player thread.
  std::array<int, kCommandCount> pending_{};
  nbase::WeakCallbackFlag media_flag_;
  bool has_media_ = false;
};
