#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QvClient/playback/play_interface.h"
#include "QvClient/playback/play_pipeline.h"
#include "QvClient/playback/play_session.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"

// The client's one play. It owns the session, and while a view is attached the media engine and
// the director, with the playback and the pipeline that carry out what it is asked. It follows the
// account's sign-ins and sign-outs and takes the engine's reports itself. The client's services
// make it before any window and keep it until after the last; without a view it plays nothing.
// UI thread only.
class CPlayService final : public CPlayInterface, public nbase::SupportWeakCallback {
 public:
  explicit CPlayService(PlayUsageHooks hooks = {});
  CPlayService(const CPlayService&) = delete;
  CPlayService& operator=(const CPlayService&) = delete;
  ~CPlayService() override;

  // The player window's stage shows the play from now until DetachView, which comes before the
  // view goes. Detaching drops the engine and what plays.
  void AttachView(CPlayPipeline::View& view);
  void DetachView();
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
  ui::Size GetResolution() const;
  // After a change of the window's layout.
  void RefreshPreRollTip();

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
  bool IsPlaying() const override;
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
  struct Parts;

  void OnAccountChanged();
  void OnSigningOut();

  PlaySession session_;
  std::unique_ptr<Parts> parts_;
  std::string account_token_;  // Of the account that was signed in at the last change.
};
