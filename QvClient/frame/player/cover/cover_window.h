#pragma once

#include <memory>
#include <string_view>

#include "QvClient/main/interfaces/play_state.h"
#include "QvClient/ui/player/player_tip_kind.h"
#include "platform/kit/window.h"

namespace channel {
struct QualityStruct;
}

// The transparent window over the video, with all that the user sees on top of the picture. It
// turns the player's layout and play state into what is shown, and the user's input into calls of
// CPlayerInterface. A key message that it has used is answered with 1. UI thread only.
class CPlayerSimplifiedCoverWindow : public ui::WindowImplBase, public ui::IControlFromPointFinder {
 public:
  // Null when the window cannot be made, or its skin lacks a control.
  static CPlayerSimplifiedCoverWindow* Create(HWND player);

  CPlayerSimplifiedCoverWindow();
  ~CPlayerSimplifiedCoverWindow() override;

  std::string GetWindowClassName() const override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  ui::Control* FindControlFromPoint(ui::Point point) override;

  // The layout.

  void SetDisplayMode(DisplayMode mode);
  DisplayMode GetDisplayMode() const { return mode_; }
  void SetSidePanelFolded(bool folded);
  void ShowFullScreenSidePanel(bool show);
  bool IsFullScreenSidePanelVisible() const;
  // The title band, the control bar and the fold button. They stay while the user is at them.
  void ShowControls(bool show);

  // The title band.

  void SetCaptionText(const WString& text);
  void SetTopmostButtons(bool topmost);
  void OnPlayerSizeChanged(SizeType type);
  void SwapMaximizeButtons(std::string_view clicked_button);

  // The play.

  // Follows AppEvent::kPlayState by itself.
  void OnPlayStateChanged(PlayState state);
  // Only switches between the play and pause buttons, for a state that is not published.
  void UpdatePlayButtons(PlayState state);
  // False for local files, which have neither danmaku nor other episodes.
  void SetOnlineFeatures(bool online);
  // A still in the video's place; empty for none.
  void SetClientAreaImage(const ui::ImageText& path);
  // For a drama that has nothing to play.
  void ResetPlaybackDisplay();
  // The small window's failure face; nothing in other layouts.
  void OnPlaybackFailed(bool failed);
  void SetErrorState() { error_ = true; }

  void ShowPreRollTip();
  void SetPreRollCountdown(int seconds);
  void HidePreRollTip();

  // The control bar.

  void SetControlBarVisible(bool visible);
  void EnableControls(bool enabled);
  void EnableSkipButton(bool enabled);
  void ShowPauseButton();
  void SetProgress(float percent);
  void SetPositionText(const WString& text);
  void SetDurationText(const WString& text);
  void SetSpeedText(const WString& text);
  WString GetSpeedText() const;
  void UpdateSpeedText();
  void UpdateResolutionText();
  void UpdateVolumeIcon(int volume);
  void ShowSubtitleEntrance(bool show);

  // Tips; see CCoverTips.

  void ShowTip(PlayerTip kind, const WString& text = {}, bool force = false);
  void HideTip(PlayerTip kind);
  bool IsTipVisible(PlayerTip kind) const;
  void PrepareDowngradeTip(const channel::QualityStruct& quality);
  void ShowNotice(const WString& text);

  // Danmaku; see CCoverDanmu.

  void ShowDanmu(bool show);
  bool SendDanmu(const WString& text);
  bool SetDanmuDisplayArea(int level);
  bool SetDanmuSpeedLevel(int level);
  bool SetDanmuFontSize(int level);
  bool SetDanmuTransparency(int percent);
  bool ReloadDanmuFilterWords();
  void EnableCoverPopups(bool enabled);

  // For as long as the user types.
  void SetHotkeysBlocked(bool blocked);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerSimplifiedCoverUI.xml"; }

  DisplayMode mode_ = DisplayMode::kNormal;
  bool error_ = false;
};
