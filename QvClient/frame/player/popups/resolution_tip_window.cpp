/*
 * Lists the stream's qualities as clickable rows and acts on the one chosen. LoadResolutionList
 * rebuilds the rows from the stored list, and each row carries its quality's data for OnItemClick
 * to read back. A choice then either switches the quality at once or, for a VIP quality without
 * membership, is left pending with the player.
 */
#include "QvClient/frame/player/popups/resolution_tip_window.h"

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "platform/kit/button.h"
#include "platform/kit/theme.h"

namespace {

bool IsVip() {
  const CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // With no login interface registered, the user counts as not being a member.
  return login && login->IsVip();
}

// The play goes on as it is, and switches by itself should the user become a member.
void DeferVipQuality(CPlayerControls& player, const std::string& code) {
  if (player.IsFullScreen()) player.ExitFullScreen();
  // The pause carries its own state, and Start follows only when SetPendingQuality answers true.
  player.play().Pause(PlayState::kPausedForVipQuality);
  if (player.play().SetPendingQuality(code, true)) player.play().Start();
}

}  // namespace

void CResolutionTipWindow::LoadResolutionList() {
  if (!list_) return;
  list_->RemoveAll();
  int widest = 0;
  for (const channel::QualityStruct& quality : qualities_) {
    widest = std::max(widest, AddRow(quality).GetContentWidth());
  }
  // The theme's minimum keeps short names from making a narrow window. With a minimum of 100, a
  // widest row of 130 and a padding of 8, the width is 138.
  FitRows(std::max(ui::GetClassFigure("player_list_popups", "qualityminwidth"),
                   widest + list_->GetPadding().Horizontal()));
}

ui::Control& CResolutionTipWindow::AddRow(const channel::QualityStruct& quality) {
  auto* row = list_->Emplace<ui::ButtonBox>();
  row->SetAttribute("layout", "horizontal");
  StyleRow(*row);
  row->SetAttribute("class", "player_quality_row");
  // The row owns this data, so it goes when RemoveAll drops the row.
  row->SetUserData(std::make_unique<PlayerCtrlResolutionStruct>(quality));
  row->AttachClick(nbase::Bind(&CResolutionTipWindow::OnItemClick, this));

  auto* label = row->Emplace<ui::Label>();
  label->SetText(quality.qualityDescription);
  label->SetAttribute("class", "player_list_text");
  label->SetAlignment(ui::Align::kStart, ui::Align::kCenter);
  ColorChoice(*label, quality.qualityCode == current_);

  if (quality.canShowVip) {
    auto* mark = row->Emplace<ui::Control>();
    mark->SetName("resolution_vip_mark");
    mark->SetAttribute("class", "resolution_vip_mark");
  }
  return *row;
}

void CResolutionTipWindow::OnItemClick(const ui::EventArgs& click) {
  // A copy: the player has the rows built anew.
  const PlayerCtrlResolutionStruct quality =
      *click.sender->GetUserData<PlayerCtrlResolutionStruct>();
  // A quality without a code can't be requested, so the click is ignored and the list stays open.
  if (quality.code.empty()) return;
  if (quality.needs_vip && !IsVip()) {
    DeferVipQuality(player_, quality.code);
    return;
  }
  // Hidden before the switch, which may have the rows rebuilt.
  Hide();
  player_.play().SwitchQuality(quality.code, quality.description);
}
