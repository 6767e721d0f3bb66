#pragma once

#include "QvClient/data/channel/drama.h"
#include "QvClient/playback/player_tip_kind.h"
#include "QvClient/ui/catalogue/custom_base_box.h"

class CPlayerControls;
class CPlayModel;

// One notice over the video, with the buttons that answer it. UI thread only.
class CPlayerTipBox : public CCustomBaseBox {
 public:
  // The buttons act on `player`.
  CPlayerTipBox(CPlayerControls& player, const CPlayModel& model)
      : player_(player), model_(model) {}

  // Before the box joins a window. A skin says tiptype="7".
  void SetTipType(PlayerTip kind) { kind_ = kind; }
  void SetAttribute(std::string_view name, std::string_view value) override;

  // An empty text leaves the one before.
  void SetTipText(const WString& text);
  void SetTryWatchMinutes(int minutes);
  void SetDowngradeQuality(const channel::QualityStruct& quality);

 private:
  std::string GetSkinFile() const override { return "ctx/PlayerTipBoxUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  void SetLabel(std::string_view name, WStringView text);
  void OnButtonClick(const ui::EventArgs& click);

  CPlayerControls& player_;
  const CPlayModel& model_;
  PlayerTip kind_ = PlayerTip::kTryWatchVip;
  channel::QualityStruct downgrade_quality_;
};
