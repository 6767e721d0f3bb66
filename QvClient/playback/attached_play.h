#pragma once

#include <string>

#include "QvClient/playback/play_director.h"
#include "QvClient/playback/play_interface.h"
#include "QvClient/playback/play_session.h"
#include "QvClient/playback/player_engine.h"
#include "platform/kit/message.h"

// The play while a view shows it: the media engine and the director, with the playback and the
// pipeline that carry out what it is asked. CPlayService makes it when the player window's stage
// attaches and drops it when the stage detaches, so whoever holds it may play: the player window
// and the windows inside it, and, once the engine has started, the registry's CPlayInterface.
// UI thread only.
class CAttachedPlay final : public CPlayInterface {
 public:
  CAttachedPlay(PlaySession& session, CPlayPipeline::View& view);
  CAttachedPlay(const CAttachedPlay&) = delete;
  CAttachedPlay& operator=(const CAttachedPlay&) = delete;
  ~CAttachedPlay() override;

  // Starts the engine on `surface`, the window that it draws on and reports to, at the stored
  // volume.
  void StartEngine(HWND surface);
  // A message from the engine to its surface: WM_PLAYER_TIME_CHANGED, _STATE_CHANGED,
  // _VOLUME_CHANGED, WM_VIDEO_APPEARED or UWM_PLAYER_COMMAND_DONE.
  void OnEngineReport(const ui::Message& message);

  // What plays, for the view.
  const PlaySession& session() const { return session_; }
  // The window has closed over a stopped play.
  void MarkClosed() { session_.Publish(PlayState::kClosed); }
  // Empty while no picture has come.
  ui::Size GetResolution() const { return engine_.GetResolution(); }
  // After a change of the window's layout.
  void RefreshPreRollTip();

  // The account's changes, once each is through.
  void OnSigningOut();
  void OnSignedIn();
  void OnSignedOut();

  bool Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
            const PlaySource& source, ContinuousKind kind) override;
  bool PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                           const std::string& episode_id, int position_ms,
                           const std::string& quality, const PlaySource& source,
                           ContinuousKind kind) override;
  bool PlayLocalEpisode(const WString& path, const WString& title, const std::string& quality,
                        const std::string& extra) override;
  bool ShowAndPlayUrl(const WString& title, const std::string& url) override;
  bool ReplayCurrentEpisode() override;
  bool RestartEpisode() override;
  bool RetryPlay() override;
  void ReloadDramaPage() override;
  bool TryPlay4K() override;
  void PlayNext() override;

  bool Start() override;
  void Pause(PlayState reason) override;
  void TogglePause() override;
  void Stop(bool quit) override;
  void StopAndQuit() override { Stop(true); }
  bool IsPlaying() const override { return engine_.IsPlaying(); }
  void SetTime(int position_ms) override;
  bool SeekToProgress(float fraction) override;
  void SeekBySeconds(int seconds) override;
  void SetRate(float rate) override;
  void SetVolume(int volume) override;
  void ChangeVolumeBy(int step) override;

  const CPlayModel& GetPlayModel() const override { return session_; }

  bool SwitchQuality(const std::string& key, const WString& label) override;
  bool SetPendingQuality(const std::string& key, bool needs_vip) override;

  bool SelectSubtitle(SubtitleMode mode, int index) override;
  void SetSubtitleIndex(int index) override;
  bool ShowSubtitle(bool visible) override;

 private:
  PlaySession& session_;
  CPlayPipeline::View& view_;
  CPlayerEngine engine_;
  CPlayDirector director_;
  CPlayback& playback_ = director_.playback();
  CPlayPipeline& pipeline_ = director_.pipeline();
};
