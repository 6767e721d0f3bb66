#pragma once

#include <functional>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/frame/player/player_layout.h"
#include "QvClient/frame/player/player_overlays.h"
#include "QvClient/playback/play_pipeline.h"
#include "QvClient/ui/catalogue/poster_request.h"

class CCoverTips;
class CPlayerControls;
class CPlayerCtrlBox;

// Everything that the user sees of a play: the window with its layout and overlays, the title, the
// cover's progress and the side panel. UI thread only.
//
// It makes the windows inside the player, and hands each the player's controls: a window that the
// player hosts acts on the player through those, never through the interface registry.
class CPlayerStage : public CPlayPipeline::View {
 public:
  using EngineReports = std::function<void(const ui::Message&)>;

  // Makes the windows that `views` lacks, with the picture's surface handing the engine's reports
  // to `engine_reports`, for the play of `session`, which this stage shows. Throws
  // std::runtime_error when one cannot be made.
  CPlayerStage(const PlayerViews& views, const PlaySession& session, CPlayerControls& controls,
               EngineReports engine_reports);

  // For each window that the player hosts or owns.
  CPlayerControls& controls() const { return controls_; }

  ui::Window& window() const { return *views_.window; }
  CPlayerAnchorWindow& surface() const { return *views_.surface; }
  CPlayerSimplifiedCoverWindow& cover() const { return *views_.cover; }
  CPlayerSidebarWindow& sidebar() const { return *views_.sidebar; }
  CPlayerCtrlBox& bar() const;
  CCoverTips& tips() const;
  CPlayerLayout& layout() { return layout_; }
  CPlayerOverlays& overlays() { return overlays_; }

  void ShowPlayerWindow() override;
  // The loading face, for the wait on the service.
  void ShowWaiting();
  void HideAll() override;
  void EnableOwnedWindows(bool enabled);

  void SetTitle(const WString& title) override;
  void ShowProgress();
  void EnableSkipButton();
  void RequestDramaDescription();
  void Clear() override;

  // The drama's still in place of a picture, without controls.
  void ShowNoResource() override;
  void ShowNoResourceNotice() override;
  void ShowDramaLoading() override;
  void ShowSidePanel(bool show) override;
  bool IsOpen() const override;
  void ShowDramaPage() override;
  void ProposeQuality(const channel::QualityStruct& lower) override;
  void ShowPictureArrived() override;

  // CPlayerTrials::View.
  bool IsSmallWindow() const override;
  bool CanSignIn() const override;
  bool IsTipVisible(PlayerTip kind) const override;
  void ShowTip(PlayerTip kind, const WString& text, bool force) override;
  void HideTip(PlayerTip kind) override;
  void ShowPreRollCountdown(std::optional<int> seconds) override;
  void ReportExposure(const std::string& page, const std::string& module) override;

  // CPlayback::View.
  void SetOnlineFeatures(bool online) override;
  void ShowResumeTip(int seconds) override;
  void HideTips(bool keep_proposal) override;
  void ShowStreamOpening() override;
  void HideControlBar() override;
  void ExitFullScreen() override;
  void ShowOverlay(PlayerOverlay overlay) override;

  // CPlayerSubtitles::View.
  void ShowSubtitleButton() override;
  void DrawSubtitles(SubtitleCues cues) override;
  void HideSubtitles() override;
  void ShowNotice(const WString& text) override;

 private:
  void DownloadVideoStill(const std::string& url);
  void OnPlayChanged(PlayChange change);

  CPlayerControls& controls_;
  const PlayerViews views_;
  const PlaySession& session_;
  CPlayerLayout layout_;
  CPlayerOverlays overlays_;
  bool was_shown_ = false;
  CPosterRequest still_request_;
  CancelableClient drama_request_;  // Drops the description of an earlier drama.
  nbase::WeakCallbackFlag following_;
};

// "1:02:03" in the long form, otherwise "02:03".
WString FormatPlayTime(int seconds, bool long_form);
