#pragma once

#include <memory>
#include <string_view>

#include "QvClient/frame/player/cover/cover_state.h"
#include "platform/kit/window.h"

class CCoverChrome;
class CCoverDanmu;
class CCoverInput;
class CCoverSideArea;
class CCoverSubtitles;
class CCoverTips;
class CCoverTitleBand;
class CPlayerControls;
class CPlayerCtrlBox;
class CPlayModel;
class PlayChange;
class CSmallWindowFace;
namespace ui {
class Label;
}

// The transparent window over the video, with all that the user sees on top of the picture. It
// turns the player's layout and play state into what is shown, and the user's input into calls of
// the player's controls. A key message that it has used is answered with 1. UI thread only.
//
// The player reaches the bar, the tips, the title band, the danmaku and the subtitles through the
// accessors below; the cover's own operations are those that concern more than one of its parts.
class CPlayerSimplifiedCoverWindow : public ui::WindowImplBase, public ui::IControlFromPointFinder {
 public:
  // Null when the window cannot be made, or its skin lacks a control.
  static CPlayerSimplifiedCoverWindow* Create(HWND player, CPlayerControls& controls,
                                              const CPlayModel& model);

  CPlayerSimplifiedCoverWindow(CPlayerControls& controls, const CPlayModel& model);
  ~CPlayerSimplifiedCoverWindow() override;

  std::string GetWindowClassName() const override;
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  ui::Control* FindControlFromPoint(ui::Point point) override;

  CPlayerCtrlBox& bar() const { return *bar_; }
  CCoverTips& tips() const { return *tips_; }
  CCoverTitleBand& title() const { return *title_; }
  CCoverDanmu& danmu() const { return *danmu_; }
  CCoverSubtitles& subtitles() const { return *subtitles_; }

  // The layout.

  void SetDisplayMode(DisplayMode mode);
  void ShowFullScreenSidePanel(bool show);
  bool IsFullScreenSidePanelVisible() const;
  void OnPlayerSizeChanged(SizeType type);

  // The play.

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

  // The normal layout keeps room for the control bar, and does not leave that empty during a play.
  void SetControlBarVisible(bool visible);
  // On the bar and on the small window's face.
  void SetProgress(float percent);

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
  void OnFrame(nbase::Clock::time_point time) override;

  bool FindControls();
  bool CreateParts();
  void BindButtons();
  bool OnButtonClick(const ui::EventArgs& click);

  void OnPlayChanged(PlayChange change);
  // Follows the model's state.
  void OnPlayStateChanged(PlayState state);
  void OnPlayOpening();
  void OnPlaying();
  void OnPausedForRights();

  CPlayerControls& controls_;
  const CPlayModel& model_;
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
  std::unique_ptr<CCoverSubtitles> subtitles_;
  std::unique_ptr<CCoverChrome> chrome_;
  std::unique_ptr<CCoverInput> input_;
};
