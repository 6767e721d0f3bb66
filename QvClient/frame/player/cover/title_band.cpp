/*
 * Drives the cover's title band by swapping skin classes and showing one button of each opposite
 * pair. Bind has to succeed first, since the setters use the controls untested.
 */
#include "QvClient/frame/player/cover/title_band.h"

bool CCoverTitleBand::Bind(const ui::Window& cover) {
  return cover.Require("caption_box", box_) && cover.Require("caption", caption_) &&
         cover.Require("caption_tools_box", tools_) &&
         cover.Require("wnd_op_btn_box", window_buttons_) &&
         cover.Require("player_small_wnd_btn", small_window_) &&
         cover.Require("max_player_btn", maximize_) &&
         cover.Require("restore_player_btn", restore_) &&
         cover.Require("player_topmost_open_btn", pin_) &&
         cover.Require("player_topmost_close_btn", unpin_);
}

void CCoverTitleBand::SetStyle(Style style) {
  const bool overlay = style == Style::kOverlay;
  // The look itself lives in the skin under these two class names, so they must match the skin's.
  box_->SetAttribute("class", overlay ? "player_title_over_picture" : "player_title_solid");
}

void CCoverTitleBand::SetStyleFor(DisplayMode mode) {
  SetStyle(mode == DisplayMode::kNormal ? Style::kSolid : Style::kOverlay);
}

// Each button stands for the action still open to the user: a maximized window offers restore, any
// other offers maximize. SetTopmost pairs its two buttons the same way.
void CCoverTitleBand::SetMaximized(bool maximized) {
  maximize_->SetVisible(!maximized);
  restore_->SetVisible(maximized);
}

void CCoverTitleBand::SetTopmost(bool topmost) {
  pin_->SetVisible(!topmost);
  unpin_->SetVisible(topmost);
}
