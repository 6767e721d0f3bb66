/*
 * Switches the small window between its controls, a loading sign and a failure notice, and turns
 * slider moves into seeks. Bind must have succeeded before anything else is called, as the other
 * methods use the controls untested.
 */
#include "QvClient/frame/player/cover/small_window_face.h"

#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/ui/player/player_ctrl_box.h"

bool CSmallWindowFace::Bind(const ui::Window& cover) {
  if (!cover.Require("small_window_box", box_) ||
      !cover.Require("small_window_empty_cover", empty_cover_) ||
      !cover.Require("small_window_loading_parent_box", loading_) ||
      !cover.Require("small_window_player_ctrl_box", controls_) ||
      !cover.Require("small_window_play_fail_box", failure_) ||
      !cover.Require("small_window_start", start_) ||
      !cover.Require("small_window_pause", pause_) ||
      !cover.Require("player_small_window_slider", slider_)) {
    return false;
  }
  // Attached only after all controls are found, so a failed Bind leaves no handlers behind.
  slider_->Attach(ui::EventType::kButtonUp, [this] { seek_armed_ = true; });
  slider_->Attach(ui::EventType::kValueChange, [this] { OnSliderMoved(); });
  return true;
}

void CSmallWindowFace::ShowControls(bool show) {
  box_->SetVisible(show);
  empty_cover_->SetVisible(!show);
}

void CSmallWindowFace::ShowLoading(bool loading) {
  ShowControls(!loading);
  loading_->SetVisible(loading);
}

void CSmallWindowFace::ShowFailure(bool failed) {
  failure_->SetVisible(failed);
  controls_->SetVisible(!failed);
  // A failure ends the loading state, which also brings box_ back. Clearing a failure leaves box_
  // and loading_ as they stand.
  if (failed) ShowLoading(false);
}

// Leaves failure_ alone, so hiding the face does not itself clear a failure.
void CSmallWindowFace::Hide() {
  for (ui::Control* part : {box_, empty_cover_, loading_}) part->SetVisible(false);
}

void CSmallWindowFace::UpdatePlayButtons(PlayState state) {
  // The rule comes from the control bar's class, so both places pick the same button for a state.
  // When stopped, the chosen button still shows but is disabled.
  const bool start = CPlayerCtrlBox::ShowsStartButton(state);
  start_->SetVisible(start);
  pause_->SetVisible(!start);
  for (ui::Control* button : {start_, pause_}) button->SetEnabled(state != PlayState::kStopped);
}

void CSmallWindowFace::OnSliderMoved() {
  if (!seek_armed_) return;
  // The first change uses up the permission, and further changes are ignored until a button-up on
  // the slider sets it again.
  seek_armed_ = false;
  player_.play().SeekToProgress(static_cast<float>(slider_->GetValue() / slider_->GetMaxValue()));
}
