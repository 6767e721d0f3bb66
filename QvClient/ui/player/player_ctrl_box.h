#pragma once

#include "QvClient/playback/play_state.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/player/ctrl_popups.h"
#include "QvClient/ui/player/danmu_mode.h"

class CPlayerControls;
class CPlayModel;
class PlayChange;
namespace ui {
class Label;
class RichEdit;
class Slider;
}  // namespace ui

// The strip of playback controls along the bottom of the player's cover. It keeps no playback
// state: it follows the play's model, the cover tells it the rest, and what the user does goes to
// the player's controls.
// Its operations need an initialised bar. UI thread only.
class CPlayerCtrlBox : public CCustomBaseBox {
 public:
  static constexpr char16_t kNoTime[] = u"00:00";
  static constexpr std::size_t kMaxDanmuLength = 25;

  // The stored mode, or the one that the edition fixes.
  static DanmuMode GetDanmuMode();
  // False, with nothing stored, for a negative mode.
  static bool SetDanmuMode(DanmuMode mode);

  // Whether the play waits to be started in that state.
  static bool ShowsStartButton(PlayState state);

  CPlayerCtrlBox(CPlayerControls& player, const CPlayModel& model, CCtrlPopups::Maker make_popups)
      : player_(player),
        model_(model),
        popups_(make_popups(*this, player, model, [this] { UpdateSubtitleButton(); })) {}

  using CCustomBaseBox::IsInitialized;
  // playermode="full" starts the bar in its full-screen look.
  void SetAttribute(std::string_view name, std::string_view value) override;

  using CCustomBaseBox::SetDisplayMode;
  void SetDisplayMode(DisplayMode mode);
  void OnPlayStateChanged(PlayState state);
  void EnableControls(bool enabled);
  void EnableSkipButton(bool enabled) { skip_->SetEnabled(enabled); }

  void SetProgress(float percent);
  void SetPositionText(const WString& text);
  void SetDurationText(const WString& text);
  void UpdateSpeedText();
  void UpdateResolutionText();
  void UpdateVolumeIcon(int volume);
  // An edition without subtitles never shows the box.
  void HideSubtitleBox(bool hide);

  void HidePopups() { popups_->Hide(); }
  // Whether the user drags the slider or is in a pop-up.
  bool IsInUse() const;

  // Danmaku.

  // False for a local file, which also has neither episodes nor qualities to choose from.
  void SetDanmuAvailable(bool online);
  // Nothing happens while they are not available.
  void ApplyDanmuMode(bool logged_in, DanmuMode mode);
  void ShowDanmuSwitch(bool on);
  // Narrows the input in a narrow cover.
  void FitDanmuBox(int cover_width);
  // The sign-in button or the input at that point, or null.
  ui::Control* HitTestDanmuInput(ui::Point point) const;

 private:
  std::string GetSkinFile() const override { return "ctx/PlayerCtrlUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  void UpdateSubtitleButton();
  void OnSliderMoved();
  void OnPlayState(PlayState state);
  void OnPlayChanged(PlayChange change);

  bool FindDanmuControls();
  void BindDanmuEvents();
  void RefreshDanmuControls();
  void ShowDanmuInput(bool show);
  void OnDanmuSwitchClick();
  void OnDanmuTextChanged();
  void SendDanmu();
  void RequestDanmuSettings(bool open) const;
  bool EpisodeHasDanmu() const;
  void AskForLogin();

  CPlayerControls& player_;
  const CPlayModel& model_;

  ui::Control* background_ = nullptr;
  ui::Label* position_ = nullptr;
  ui::Slider* slider_ = nullptr;
  ui::Label* duration_ = nullptr;
  ui::Control* start_ = nullptr;
  ui::Control* pause_ = nullptr;
  ui::Control* skip_ = nullptr;
  ui::Control* selector_ = nullptr;
  ui::Label* speed_ = nullptr;
  ui::Label* quality_ = nullptr;
  ui::Label* volume_ = nullptr;
  ui::Control* full_screen_ = nullptr;
  ui::Control* exit_full_screen_ = nullptr;
  ui::Control* subtitle_box_ = nullptr;
  ui::Control* disable_subtitle_ = nullptr;
  ui::Control* enable_subtitle_ = nullptr;

  ui::Label* danmu_switch_ = nullptr;
  ui::Control* danmu_box_ = nullptr;
  ui::Control* danmu_login_prompt_ = nullptr;
  ui::Control* danmu_login_ = nullptr;
  ui::RichEdit* danmu_edit_ = nullptr;
  ui::Label* danmu_send_ = nullptr;
  ui::Control* danmu_setting_ = nullptr;

  const std::unique_ptr<CCtrlPopups> popups_;
  DisplayMode initial_mode_ = DisplayMode::kNormal;
  bool online_ = true;
  bool seek_pending_ = false;
};
