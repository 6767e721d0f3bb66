/*
 * Lends the right edge of the cover to a side panel's window and keeps the fold button clear of
 * it. Open and Close switch area, hosted window and fold state together, while Dismiss lets go of
 * the window without hiding it.
 */
#include "QvClient/frame/player/cover/side_area.h"

#include "QvClient/ui/catalogue/window_box.h"

bool CCoverSideArea::Bind(const ui::Window& cover) {
  return cover.Require("fullscreen_sidebar_parent_box", area_) &&
         cover.Require("fullscreen_side_bar_client", host_) &&
         cover.Require("player_ctr_box_right_gap", bar_gap_) &&
         cover.Require("selector_fold_box", fold_box_) && cover.Require("player_fold", fold_) &&
         cover.Require("player_unfold", unfold_);
}

void CCoverSideArea::Open(HWND panel) {
  SetOpen(true);
  SetFolded(false);
  host_->SetHostedWindow(panel);
  area_->GetWindow()->UpdateLayout();
  host_->ShowWindowBox(false);
}

void CCoverSideArea::Close(HWND panel) {
  // Has to be done here, because Dismiss only gives up the hosted window and does not hide it.
  ui::HideWindow(panel);
  Dismiss();
  SetFolded(true);
}

void CCoverSideArea::Dismiss() {
  host_->SetHostedWindow(nullptr);
  SetOpen(false);
}

bool CCoverSideArea::IsPanelVisible() const {
  return ui::IsWindowVisible(host_->GetHostedWindow());
}

void CCoverSideArea::SetFolded(bool folded) {
  fold_->SetVisible(!folded);
  unfold_->SetVisible(folded);
}

void CCoverSideArea::SetOpen(bool open) {
  area_->SetVisible(open);
  bar_gap_->SetVisible(open);
  // Must follow the area's SetVisible, since GetWidth reads that visibility: a 300 wide area gives
  // a margin of 300 when open and 0 when closed.
  fold_box_->SetMargin({.right = GetWidth()});
}
