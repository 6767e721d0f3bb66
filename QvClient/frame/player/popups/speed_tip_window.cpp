/*
 * Fills a pop-up with one row per playback speed, each row carrying its percent, and turns a click
 * on a row into a rate for the player.
 */
#include "QvClient/frame/player/popups/speed_tip_window.h"

#include "QvClient/main/interfaces/player_controls.h"
#include "platform/kit/button.h"
#include "platform/kit/theme.h"

void CPlayerXSpeedTipWindow::RefreshSpeedList() {
  if (!list_) return;
  list_->RemoveAll();
  for (const PlaySpeed& speed : kPlaySpeeds) {
    auto* row = list_->Emplace<ui::Button>();
    StyleRow(*row);
    row->SetText(speed.label);
    row->SetAttribute("class", "player_list_text");
    ColorChoice(*row, speed.percent == current_speed_);
    row->SetUserData(std::make_unique<XSpeedConfig>(speed.percent));
    row->AttachClick(nbase::Bind(&CPlayerXSpeedTipWindow::OnItemClick, this));
  }
  FitRows(ui::GetClassFigure("player_list_popups", "speedwidth"));
}

void CPlayerXSpeedTipWindow::OnItemClick(const ui::EventArgs& click) {
  current_speed_ = click.sender->GetUserData<XSpeedConfig>()->speed;
  Hide();
  // The player takes a factor, not a percent. The cast comes before the division, as two whole
  // numbers would lose the fraction.
  player_.play().SetRate(static_cast<float>(current_speed_) / kNormalSpeed);
}
