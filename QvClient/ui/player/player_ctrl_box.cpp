/*
 * Wires the control bar's skin to the player. Clicks and finished slider drags become calls on the
 * player's controls, while changes in the play's model come back through OnPlayChanged and update
 * labels and icons. BindEvents relies on the controls that InitBox finds, and so do the setters
 * through which progress and times are pushed in.
 */
#include "QvClient/ui/player/player_ctrl_box.h"

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/player/speed_labels.h"
#include "platform/kit/controls.h"

namespace {

// Has a click call the player.
template <typename Action>
void AttachPlayerAction(ui::Control* button, CPlayerControls& player, Action action) {
  // std::invoke lets the action be either a lambda or a member function of the player. The player
  // is held by reference, so it has to outlive the button's handler.
  button->AttachClick([&player, action] { std::invoke(action, player); });
}

// Asks the panel again after the toggle: if it is folded now, the click closed it and no page
// needs choosing. An opened panel shows the episode selector for a full episode and the trailers
// otherwise.
void ToggleSidePanel(CPlayerControls& player, const CPlayModel& model) {
  player.ShowSidePanel(player.IsSidePanelFolded());
  if (player.IsSidePanelFolded()) return;
  model.episode().is_full_episode ? player.ShowSidebarSelectorPage()
                                  : player.ShowSidebarTrailerPage();
}

// Searches from the back, so of two entries with the same code the later one names the quality.
// When the list lacks the code, the label is the episode's local_extra, or a fixed caption if that
// is empty.
WString GetQualityLabel(const PlayEpisodeSnapshot& play) {
  const auto last = play.qualities.rend();
  const auto match = std::ranges::find(play.qualities.rbegin(), last, GetShownQuality(play),
                                       &channel::QualityStruct::qualityCode);
  if (match != last) return match->qualityDescription;
  return play.episode.local_extra.empty() ? u"超清" : nbase::Utf8ToWide(play.episode.local_extra);
}

}  // namespace

bool CPlayerCtrlBox::ShowsStartButton(PlayState state) {
  return state == PlayState::kPaused || state == PlayState::kEnded ||
         state == PlayState::kStopped || IsPausedForRights(state);
}

// Only remembers the mode, because the skin's controls are not there to be changed yet; BindEvents
// applies it.
void CPlayerCtrlBox::SetAttribute(std::string_view name, std::string_view value) {
  if (name != "playermode") return CCustomBaseBox::SetAttribute(name, value);
  if (value == "full") initial_mode_ = DisplayMode::kFullScreen;
}

// The chain stops at the first control that the skin lacks and fails the box, so the other methods
// can use these pointers without null checks.
bool CPlayerCtrlBox::InitBox() {
  return LoadSkin() && Require("player_ctrl_box", background_) &&
         Require("play_position_text", position_) && Require("player_slider", slider_) &&
         Require("play_duration_text", duration_) && Require("start_ctrl", start_) &&
         Require("pause_ctrl", pause_) && Require("skip_ctrl", skip_) &&
         Require("selector_ctrl", selector_) && Require("xspeed_ctrl", speed_) &&
         Require("resoluton_ctrl", quality_) && Require("volume_ctrl", volume_) &&
         Require("fullscreen_ctrl", full_screen_) &&
         Require("exit_fullscreen_ctrl", exit_full_screen_) &&
         Require("subtitle_box", subtitle_box_) && Require("disable_subtitle", disable_subtitle_) &&
         Require("enable_subtitle", enable_subtitle_) && FindDanmuControls();
}

bool CPlayerCtrlBox::BindEvents() {
  slider_->Attach(ui::EventType::kButtonUp, [this] { seek_pending_ = true; });
  slider_->Attach(ui::EventType::kValueChange, [this] { OnSliderMoved(); });
  AttachPlayerAction(start_, player_, [](CPlayerControls& player) { player.play().Start(); });
  AttachPlayerAction(pause_, player_,
                     [](CPlayerControls& player) { player.play().Pause(PlayState::kPaused); });
  AttachPlayerAction(skip_, player_, [](CPlayerControls& player) { player.play().PlayNext(); });
  selector_->AttachClick([this] { ToggleSidePanel(player_, model_); });
  AttachPlayerAction(full_screen_, player_, &CPlayerControls::EnterFullScreen);
  AttachPlayerAction(exit_full_screen_, player_, &CPlayerControls::ExitFullScreen);

  using enum CCtrlPopups::Kind;
  popups_->Attach(*speed_, kSpeed);
  popups_->Attach(*quality_, kQuality);
  popups_->Attach(*volume_, kVolume);
  popups_->Attach(*disable_subtitle_, kSubtitle);
  popups_->Attach(*enable_subtitle_, kSubtitle);

  BindDanmuEvents();
  SetDisplayMode(initial_mode_);
  // Subscribed last, so that a change finds the handlers, the pop-ups and the display mode in
  // place.
  model_.Subscribe(nbase::Bind(&CPlayerCtrlBox::OnPlayChanged, this));
  return true;
}

// The small mode is ignored: the bar keeps the look of the mode before it.
void CPlayerCtrlBox::SetDisplayMode(DisplayMode mode) {
  if (mode == DisplayMode::kSmall) return;
  const bool solid = mode == DisplayMode::kNormal;
  background_->SetAttribute("class", solid ? "player_bar_solid" : "player_bar_over_picture");
  full_screen_->SetVisible(mode != DisplayMode::kFullScreen);
  exit_full_screen_->SetVisible(mode == DisplayMode::kFullScreen);
}

void CPlayerCtrlBox::OnPlayStateChanged(PlayState state) {
  const bool start = ShowsStartButton(state);
  start_->SetVisible(start);
  pause_->SetVisible(!start);
  // A stopped play shows the start button but greys it out; EnableControls can turn it on again.
  if (state != PlayState::kStopped) return;
  start_->SetEnabled(false);
  pause_->SetEnabled(false);
}

void CPlayerCtrlBox::EnableControls(bool enabled) {
  for (ui::Control* button : std::initializer_list<ui::Control*>{
           skip_, start_, pause_, speed_, volume_, full_screen_, exit_full_screen_}) {
    button->SetEnabled(enabled);
  }
  // For a local file these two keep the disabled state that SetDanmuAvailable gave them, even when
  // the other buttons are enabled.
  if (!online_) return;
  selector_->SetEnabled(enabled);
  quality_->SetEnabled(enabled);
}

void CPlayerCtrlBox::SetProgress(float percent) {
  slider_->SetValue(percent);
}

void CPlayerCtrlBox::SetPositionText(const WString& text) {
  position_->SetText(text);
}

void CPlayerCtrlBox::SetDurationText(const WString& text) {
  duration_->SetText(text);
}

void CPlayerCtrlBox::UpdateSpeedText() {
  speed_->SetText(GetSpeedButtonText(static_cast<int>(model_.rate() * kNormalSpeed)));
}

void CPlayerCtrlBox::UpdateResolutionText() {
  // One snapshot serves both the button and the pop-up, so the two can't show different moments of
  // the play.
  const PlayEpisodeSnapshot play = model_.GetSnapshot();
  quality_->SetText(GetQualityLabel(play));
  popups_->RefreshQualities(play);
}

void CPlayerCtrlBox::UpdateVolumeIcon(int volume) {
  volume_->SetIcon(volume > 0 ? "volume" : "mute");
}

void CPlayerCtrlBox::HideSubtitleBox(bool hide) {
  subtitle_box_->SetVisible(!hide && GetEdition().has_subtitles);
  UpdateSubtitleButton();
}

bool CPlayerCtrlBox::IsInUse() const {
  return slider_->IsDragging() || popups_->IsUnderPointer();
}

void CPlayerCtrlBox::UpdateSubtitleButton() {
  // A negative track means that no subtitles are showing. Exactly one of the two buttons is
  // visible at a time.
  const bool showing = model_.subtitle_track() >= 0;
  disable_subtitle_->SetVisible(showing);
  enable_subtitle_->SetVisible(!showing);
}

// A drag seeks once, when it ends.
void CPlayerCtrlBox::OnSliderMoved() {
  // The button's release sets the flag and the value change that follows uses it up. It is cleared
  // before the duration is checked, so a release without a known duration can't cause a seek
  // later. Value changes during the drag find it false and do not seek.
  const bool released = std::exchange(seek_pending_, false);
  if (duration_->GetText() == kNoTime) {
    slider_->Progress::SetValue(0);  // The slider's own would not interrupt a drag.
    return;
  }
  if (released) {
    player_.play().SeekToProgress(static_cast<float>(slider_->GetValue() / slider_->GetMaxValue()));
  }
}

void CPlayerCtrlBox::OnPlayChanged(PlayChange change) {
  // One change can carry several flags, so each is tested on its own.
  if (change.Has(PlayChange::kState)) OnPlayState(model_.state());
  if (change.Has(PlayChange::kRate)) UpdateSpeedText();
  if (change.Has(PlayChange::kVolume)) UpdateVolumeIcon(model_.volume());
  // Another drama or episode brings its own qualities.
  if (change.Has(PlayChange::kQuality | PlayChange::kDrama | PlayChange::kEpisode)) {
    UpdateResolutionText();
  }
}

void CPlayerCtrlBox::OnPlayState(PlayState state) {
  if (state == PlayState::kOpening) {
    // Text typed for the previous play is dropped, and the danmaku controls are worked out anew
    // because they depend on the episode.
    danmu_edit_->SetText({});
    RefreshDanmuControls();
  } else if (state == PlayState::kEnded) {
    // Shows the full duration at the end, whatever position text was set last.
    position_->SetText(duration_->GetText());
  }
}
