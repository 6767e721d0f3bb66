#pragma once

#include <array>
#include <map>
#include <optional>

#include "QvClient/playback/player_tip_kind.h"
#include "platform/kit/label.h"
#include "platform/kit/window.h"

class CPlayerControls;
class CPlayModel;
class CPlayerTipBox;
namespace channel {
struct QualityStruct;
}

// The notices at the lower left of the video. Decides which may show together, stacks them above
// the control bar and takes them away after their time. UI thread only.
class CCoverTips {
 public:
  // The tips' buttons act on `controls`.
  CCoverTips(ui::Window& cover, const ui::Control& bar, CPlayerControls& controls,
             const CPlayModel& model)
      : cover_(cover), bar_(bar), controls_(controls), model_(model) {}

  // False when the skin lacks a control.
  bool Bind();

  // Nothing happens while a tip shows that this kind yields to. With `force`, the 4K tips put those
  // away instead. Only kinds without a fixed text take `text`.
  void ShowTip(PlayerTip kind, const WString& text = {}, bool force = false);
  void HideTip(PlayerTip kind);
  bool IsTipVisible(PlayerTip kind) const;
  // PlayerTip::kDowngradeQuality shows only after this.
  void PrepareDowngradeTip(const channel::QualityStruct& quality);

  // These share one line of text.

  void ShowNotice(const WString& text);
  void ShowTextTip(const WString& text);
  void ShowVolumeTip(int volume);
  // Stays until it is hidden.
  void ShowFastForwardTip(bool show);

  void HideTimedTips();
  void HideAll();
  // All but the tip of that kind.
  void HideAllBut(PlayerTip kept);
  // Lifts the tips that the control bar would cover. They never drop back while they are read.
  void RelayoutTips();

 private:
  static constexpr int kSlotCount = 5;

  enum class TextSpacing { kBySlot, kAboveNeighbour };

  CPlayerTipBox& GetBox(PlayerTip kind);
  void Fill(CPlayerTipBox& box, PlayerTip kind, const WString& text) const;
  int GetBoxBottom(PlayerTip kind, int slot) const;
  int GetBottomAboveNeighbour(int slot) const;
  void ShowText(const WString& text, int base, TextSpacing spacing = TextSpacing::kBySlot);

  std::optional<int> FindTipSlot(PlayerTip kind) const;
  // Null unless the slot holds a tip that shows.
  ui::Control* GetVisibleTip(int slot) const;
  void Vacate(const ui::Control& tip);
  void Place(ui::Control& tip, int slot, int bottom);
  int GetShownBarHeight() const;

  ui::Window& cover_;
  const ui::Control& bar_;
  CPlayerControls& controls_;
  const CPlayModel& model_;
  ui::Box* layer_ = nullptr;
  ui::Control* text_tip_ = nullptr;
  ui::Label* text_ = nullptr;
  std::map<PlayerTip, CPlayerTipBox*> boxes_;
  std::array<ui::Control*, kSlotCount> slots_{};  // From the bottom up.
};
