#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>

#include "player/player.h"
#include "player/player_messages.h"

struct libvlc_instance_t;

namespace player {

class MediaPlayer;

// The player over libvlc; IPlayer has the thread rules. No call may be running when it is
// destroyed, so an owner whose worker drives it shares it with the worker's tasks. The render
// window may die first. The wait in Play ends early once the calling thread is asked to stop.
class VLCPlayer final : public IPlayer {
 public:
  VLCPlayer();
  // Also calls Init, with volume 30.
  explicit VLCPlayer(HWND render_window);
  VLCPlayer(const VLCPlayer&) = delete;
  VLCPlayer& operator=(const VLCPlayer&) = delete;
  ~VLCPlayer();

  bool Init(HWND render_window, int initial_volume) override;
  // A plain engine with a shorter network cache. The second window is not used.
  bool Init(HWND render_window, HWND);

  PlayerError Play(const OnlineMedia& media) override;
  bool Play(const std::string& url, bool release_player) override;
  bool Play(const std::string& url) override;
  bool Start() override;
  bool Pause() override;
  bool Stop() override;
  bool SetPositon(float fraction) override;
  ui::Size GetResolution() const override;
  std::int32_t GetDuration() const override;
  std::int32_t GetTime() const override;
  void SetTime(std::int32_t time) override;
  bool SetRate(float rate) override;
  float GetRate() const override;
  bool SetVolume(int volume) override;
  int GetVolume() const override;
  bool IsPlaying() const override;
  bool AddSubTitle(const std::string& location, bool select) override;
  std::vector<Subtitle> GetSubtitleList() const override;

  // Like Play, but begins at `start` without a glimpse or a sound of what comes before it, and
  // waits only for as long as `wanted` answers true.
  bool PlayFrom(const std::string& url, std::int32_t start, const std::function<bool()>& wanted);

  // Holds for later plays too, also when it answers false before the first: muting ahead of Play
  // keeps the first moments silent.
  bool SetMute(bool mute);
  bool IsMute() const;

  // False while a medium is being opened, and before the first Play.
  bool IsPlayable() const;
  // Both are true before the first Play.
  bool IsIdle() const;
  bool IsPaused() const;
  // Whether a video output appeared since the last Play or Stop. It stays true after the end.
  bool HasVideoOutput() const;
  // Whether the pictures reach the window as the decoder made them, without a copy.
  bool ShowsDecodedPictures() const;

  // An id of GetSubtitleList; -1 for none.
  bool SetSubtitle(int id);
  int GetSubtitle() const;

  // Only the engine's flag: the picture fills the render window, whose owner sizes it.
  void ToggleFullScreen();
  bool SetFullScreen(bool full_screen);
  // 0 or 1; -1 before the first Play.
  int GetFullScreen() const;

  // The part of the picture to show: a ratio "16:9", a rectangle "640x360+10+20" or borders
  // "left+top+right+bottom". Any other text shows all of it. Like the next two, it needs a Play
  // before it and then holds for later ones.
  void SetCropGeometry(const std::string& geometry);
  // A factor of the picture's own size; 0 fits the window.
  void SetScale(float scale);
  // Stretches the picture to a ratio such as "4:3"; empty restores its own.
  void SetRatio(const std::string& ratio);

 private:
  using Instance = std::shared_ptr<libvlc_instance_t>;
  using Player = std::shared_ptr<MediaPlayer>;

  void CreateInstance(HWND render_window, std::initializer_list<const char*> arguments);
  Player Prepare(const std::string& url, bool release_player);
  bool StartPlaying(MediaPlayer& player, const std::function<bool()>& wanted = {});
  void ApplySoundSettings(MediaPlayer& player);

  Player CurrentPlayer() const;
  Player PlayerUnlessStopping() const;

  // Guards the next three. Held only to copy or swap them, never across a call into libvlc.
  mutable std::mutex mutex_;
  HWND render_window_{};
  Instance instance_;
  Player player_;

  std::atomic<int> initial_volume_ = 0;
  std::atomic<bool> volume_applied_ = false;
  std::atomic<bool> muted_ = false;
};

}  // namespace player
