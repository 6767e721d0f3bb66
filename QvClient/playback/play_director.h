#pragma once

#include <string>

#include "QvClient/playback/play_pipeline.h"

// Decides what plays next when an episode ends or fails, when the user wants it in another quality
// or with other subtitles, and when the account changes. It owns the playback and the pipeline that
// carry that out. Its owner tells it of the account's changes. UI thread only.
class CPlayDirector : public virtual nbase::SupportWeakCallback, private CPlayWatchdog::Delegate {
 public:
  CPlayDirector(PlaySession& session, CPlayerEngine& engine, CPlayPipeline::View& view);

  CPlayback& playback() { return playback_; }
  CPlayPipeline& pipeline() { return pipeline_; }

  // As in the player's interface.
  bool ReplayCurrentEpisode();
  bool RetryPlay();
  bool SeekToProgress(float fraction);
  void SeekBySeconds(int seconds);
  bool SwitchQuality(const std::string& key, const WString& label);
  bool SetPendingQuality(const std::string& key, bool needs_vip);
  void SelectSubtitle(SubtitleMode mode, int index);

  void InternalPlayNext();
  void StartTry4KPlay();
  // Ends the play, and stores all that is to outlast it.
  void Stop();

  // `state` is a player::PlayerState.
  void OnPlayerStateChanged(int state);
  void OnLoginSucceed();
  void OnLogout();

 private:
  void TryPlayAfterFault(bool fetch_again) override;
  void GiveUp(PlayerOverlay overlay) override;
  void ProposeQuality(const channel::QualityStruct& lower) override;

  void DoOnMediaPlayEnd();
  void DoOnMediaPlayErrorSoon();
  void DoOnMediaPlayError();
  void LeaveTry4K(int position_ms);
  // Tells what `edit` holds with the request.
  void InternalPlayNext(PlaySession::Edit& edit);
  bool SwitchQualityInternal(PlaySession::Edit& edit, const std::string& key, const WString& label);
  WString GetQualityLabel(const std::string& key) const;

  PlaySession& session_;
  CPlayerEngine& engine_;
  CPlayPipeline::View& view_;
  CPlayback playback_;
  CPlayPipeline pipeline_;
  bool pending_quality_needs_vip_ = false;
};
