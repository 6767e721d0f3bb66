#pragma once

#include <memory>
#include <string_view>

#include "QvClient/frame/player/cover/cover_state.h"
#include "QvClient/ui/player/player_tip_kind.h"
#include "platform/kit/window.h"

class CCoverChrome;
class CCoverDanmu;
class CCoverInput;
class CCoverSideArea;
class CCoverTips;
class CCoverTitleBand;
class CPlayerCtrlBox;
class CSmallWindowFace;
namespace channel {
struct QualityStruct;
}
namespace ui {
class Label;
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
  void ShowFullScreenSidePanel(bool show);
  bool IsFullScreenSidePanelVisible() const;

  // The title band.

  void SetCaptionText(const WString& text);
  void SetTopmostButtons(bool topmost);
  void OnPlayerSizeChanged(SizeType type);

  // The play.

  // Follows AppEvent::kPlayState by itself.
  void OnPlayStateChanged(PlayState state);
  void ShowLoading(bool loading);
  // False for local files, which have neither danmaku nor other episodes.
  void SetOnlineFeatures(bool online);
  // A still in the video's place; empty for none.
  void SetClientAreaImage(const ui::ImageText& image);
  // For a drama that has nothing to play.
  void ResetPlaybackDisplay();
  // The small window's failure face; nothing in other layouts.
  void OnPlaybackFailed(bool failed);

  void ShowPreRollTip();
  void SetPreRollCountdown(int seconds);
  void HidePreRollTip();

  // The control bar.

  // The normal layout keeps room for the bar, and does not leave that empty during a play.
  void SetControlBarVisible(bool visible);
  void EnableControls(bool enabled);
  void EnableSkipButton(bool enabled);
  void SetProgress(float percent);
  void SetPositionText(const WString& text);
  void SetDurationText(const WString& text);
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
  void SetHotkeysBlocked(bool blocked) { state_.hotkeys_blocked = blocked; }

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerSimplifiedCoverUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  HitCode HitTest(ui::Point point) override;
  void OnSize(SizeType type, ui::Size size) override;
  void OnTimer(WPARAM id) override;

  bool FindControls();
  bool CreateParts();
  void BindButtons();
  bool OnButtonClick(const ui::EventArgs& click);

  void OnPlayOpening();
  void OnPlaying();
  void OnPausedForRights();

  CoverState state_;
  ui::Insets caption_rect_;  // The skin's; other layouts do without it for a while.
  bool ready_ = false;

  CPlayerCtrlBox* bar_ = nullptr;
  ui::Control* normal_face_ = nullptr;
  ui::Control* client_area_ = nullptr;
  ui::Control* loading_box_ = nullptr;
  ui::Control* loading_4k_text_ = nullptr;
  ui::Control* pre_roll_tip_ = nullptr;
  ui::Label* pre_roll_seconds_ = nullptr;

  // Each uses only those above it.
  std::unique_ptr<CCoverTitleBand> title_;
  std::unique_ptr<CSmallWindowFace> small_face_;
  std::unique_ptr<CCoverSideArea> side_;
  std::unique_ptr<CCoverTips> tips_;
  std::unique_ptr<CCoverDanmu> danmu_;
  std::unique_ptr<CCoverChrome> chrome_;
  std::unique_ptr<CCoverInput> input_;
};
