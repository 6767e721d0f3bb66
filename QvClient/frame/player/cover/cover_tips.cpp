/*
 * Keeps five slots, counted from the bottom up, and puts tip boxes and one shared text line into
 * them. ShowTip checks a kind against the rule table, fills its box, finds a slot by rank and
 * places it; the text tips go through ShowText to the same slots. Hiding a tip leaves it in its
 * slot, and a slot whose tip is hidden counts as free. Place ends with RelayoutTips, which moves
 * tips up until they clear the bar and each other. The timers set here come back through the
 * owner's window, which calls the hiding methods.
 */
#include "QvClient/frame/player/cover/cover_tips.h"

#include <algorithm>
#include <span>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/player/cover/cover_state.h"
#include "QvClient/ui/player/player_tip_box.h"
#include "platform/kit/theme.h"

namespace {

using namespace std::chrono_literals;
using enum PlayerTip;

constexpr auto kTextTime = 3s;
constexpr int kDefaultTrialMinutes = 8;

// The tips' place, the theme's: their room from the edges, the pitch of the stacked tips and of
// the text tips, and a text tip's gap above the bar.
int Figure(std::string_view name) {
  return ui::GetClassFigure("player_tips", name);
}

// The rank by which a tip is stacked.
struct PlayerTipTypeData : ui::UserDataBase {
  explicit PlayerTipTypeData(PlayerTip kind = kText) : kind(kind) {}
  PlayerTip kind;
};

// A request is dropped while a tip named in yields_to is visible. With can_force, a forced request
// first hides the tips in kLowTips.
struct TipRule {
  PlayerTip kind;
  std::span<const PlayerTip> yields_to;
  bool can_force = false;
  // A tip without a timer stays, and always takes the lowest slot.
  std::optional<CoverTimer> timer;
  std::chrono::milliseconds time{};
};

constexpr PlayerTip kLowTips[] = {kTryWatchVip, kTryWatchLogin, kReplay};
constexpr PlayerTip kTryWatchTips[] = {kTryWatchVip, kTryWatchLogin};
constexpr PlayerTip kItselfAndOffer[] = {kTryWatchVip, kCanTry4K};
constexpr PlayerTip kOffer[] = {kCanTry4K};

// A kind without a row, such as kText, is ignored by ShowTip. The row for kTryWatchVip names
// itself, so repeated requests leave the visible tip alone.
constexpr TipRule kRules[] = {
    {kTryWatchVip, kItselfAndOffer},
    {kTryWatchLogin, kOffer},
    {kReplay, kTryWatchTips, false, kTimerHideTimedTips, 5s},
    {kTry4K, kLowTips, true, kTimerHideTimedTips, 5s},
    {kTry4KEnding, kLowTips, false, kTimerHideTimedTips, 5s},
    {kCanTry4K, {}, true, kTimerHide4KOffer, 10s},
    {kDowngradeQuality, kLowTips, false, kTimerHideDowngradeTip, 10s},
};

// One store asks that its build spell out what the try-watch includes.
void UseStoreWording(CPlayerTipBox& box, const WString& text, int width) {
  if (CQvClientEnvManager::GetInstance().GetClientType() != "win_zelk_ms") return;
  box.SetTipText(text);
  box.SetFixedWidth(width);
}

int GetTrialMinutes() {
  const int seconds =
      CQvClientEnvManager::GetInstance().GetGlobalConfig().AI4K_EXPERIENCE_DURATION_MINUTE;
  // The value is taken as seconds, whatever the field's name says, and rounded down to minutes:
  // 600 gives 10, while zero or less gives the default of 8.
  return seconds > 0 ? seconds / 60 : kDefaultTrialMinutes;
}

}  // namespace

bool CCoverTips::Bind() {
  if (!cover_.Require("player_tips_box", layer_) ||
      !layer_->Require("player_text_tip_root", text_tip_) ||
      !text_tip_->Require("player_tip_text", text_)) {
    return false;
  }
  // FindTipSlot reads this data from any visible tip in a slot, so the text tip must carry it
  // before it is first placed.
  text_tip_->SetUserData(std::make_unique<PlayerTipTypeData>());
  return true;
}

void CCoverTips::ShowTip(PlayerTip kind, const WString& text, bool force) {
  const TipRule* rule = std::ranges::find(kRules, kind, &TipRule::kind);
  if (rule == std::end(kRules)) return;
  // PrepareDowngradeTip makes this box along with its quality; without it there would be nothing
  // to show.
  if (kind == kDowngradeQuality && !boxes_.contains(kind)) return;

  // Has to come before the check below: for kTry4K it hides the very tips that would otherwise
  // turn the request away.
  if (force && rule->can_force) {
    for (PlayerTip other : kLowTips) HideTip(other);
  }
  if (std::ranges::any_of(rule->yields_to, [this](PlayerTip tip) { return IsTipVisible(tip); })) {
    return;
  }
  if (kind == kTryWatchLogin && IsTipVisible(kReplay)) {
    HideTip(kReplay);  // The next position report asks again.
    return;
  }

  CPlayerTipBox& box = GetBox(kind);
  Fill(box, kind, text);
  // Leaves its old slot first, or the box could stand in two slots at once.
  Vacate(box);
  const std::optional<int> slot = rule->timer ? FindTipSlot(kind) : 0;
  if (!slot) return;
  Place(box, *slot, GetBoxBottom(kind, *slot));
  if (rule->timer) {
    text_tip_->SetVisible(false);
    cover_.SetTimer(*rule->timer, rule->time);
  }
}

void CCoverTips::HideTip(PlayerTip kind) {
  // A kind that never had a box is passed over, so callers need not ask first.
  if (const auto box = boxes_.find(kind); box != boxes_.end()) box->second->SetVisible(false);
}

bool CCoverTips::IsTipVisible(PlayerTip kind) const {
  const auto box = boxes_.find(kind);
  return box != boxes_.end() && box->second->IsVisible();
}

void CCoverTips::PrepareDowngradeTip(const channel::QualityStruct& quality) {
  GetBox(kDowngradeQuality).SetDowngradeQuality(quality);
}

void CCoverTips::ShowNotice(const WString& text) {
  if (text.empty()) return;
  HideTip(kReplay);
  ShowText(text, bar_.GetFixedHeight());
}

void CCoverTips::ShowTextTip(const WString& text) {
  ShowText(text, bar_.GetFixedHeight() + Figure("textgap"), TextSpacing::kAboveNeighbour);
}

void CCoverTips::ShowVolumeTip(int volume) {
  ShowText(u"音量：" + nbase::Utf8ToWide(std::to_string(volume)) + u"%",
           std::max(GetShownBarHeight(), Figure("edge")));
}

void CCoverTips::ShowFastForwardTip(bool show) {
  if (show) {
    ShowText(u"正在3倍速播放", bar_.GetFixedHeight());
    // ShowText has just set this timer. It must be stopped afterwards, or the tip would vanish
    // while the key is still held.
    cover_.KillTimer(kTimerHideTimedTips);
    return;
  }
  text_tip_->SetVisible(false);
  cover_.SetTimer(kTimerHideTimedTips, kTextTime);  // The boxes beneath had their timer stopped.
}

void CCoverTips::HideTimedTips() {
  // The downgrade tip and the 4K offer are left out because they run on timers of their own.
  for (PlayerTip kind : {kReplay, kTry4K, kTry4KEnding}) HideTip(kind);
  text_tip_->SetVisible(false);
}

void CCoverTips::HideAll() {
  for (ui::Control* tip : slots_) {
    if (tip) tip->SetVisible(false);
  }
}

void CCoverTips::HideAllBut(PlayerTip kept) {
  const auto box = boxes_.find(kept);
  // Stays null if that kind never had a box, and then no tip is spared.
  const ui::Control* keep = box == boxes_.end() ? nullptr : box->second;
  for (ui::Control* tip : slots_) {
    if (tip && tip != keep) tip->SetVisible(false);
  }
}

// With a bar of 80 and a pitch of 40, tips at 10 and 50 are both below the bar. The first moves to
// 90 and sets the floor for the next to 130; the second comes to 130 and stays there. Hidden tips
// are skipped and take no room.
void CCoverTips::RelayoutTips() {
  const int bar_height = GetShownBarHeight();
  int floor = bar_height;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    ui::Control* tip = GetVisibleTip(slot);
    if (!tip) continue;
    int bottom = tip->GetMargin().bottom;
    if (bottom < bar_height) bottom += bar_height;
    bottom = std::max(bottom, floor);
    tip->SetMargin({.left = Figure("edge"), .bottom = bottom});
    floor = bottom + Figure("pitch");
  }
}

CPlayerTipBox& CCoverTips::GetBox(PlayerTip kind) {
  // Refers to the map's own entry, so the assignment below records the new box. The layer owns the
  // box and the map just points to it.
  CPlayerTipBox*& known = boxes_[kind];
  if (!known) {
    auto box = std::make_unique<CPlayerTipBox>(controls_, model_);
    box->SetTipType(kind);
    box->SetVisible(false);
    box->SetFloat(true);
    box->SetAlignment(ui::Align::kStart, ui::Align::kEnd);
    // The offer ranks as the trial, whose notice is to replace it.
    box->SetUserData(std::make_unique<PlayerTipTypeData>(kind == kCanTry4K ? kTry4K : kind));
    known = layer_->Add(std::move(box));
  }
  return *known;
}

void CCoverTips::Fill(CPlayerTipBox& box, PlayerTip kind, const WString& text) const {
  switch (kind) {
    case kTryWatchVip:
      return UseStoreWording(box, u"试看5分钟（仅具备基础观看功能），开通VIP观看完整版本", 472);
    case kTryWatchLogin:
      return UseStoreWording(box, u"试看5分钟（仅具备基础观看功能），登录观看完整版本", 428);
    case kTry4K:
      return box.SetTryWatchMinutes(GetTrialMinutes());
    default:
      return box.SetTipText(text);
  }
}

int CCoverTips::GetBoxBottom(PlayerTip kind, int slot) const {
  if (kind == kCanTry4K && slot > 0) return GetBottomAboveNeighbour(slot);
  return std::max(GetShownBarHeight(), Figure("edge")) + Figure("pitch") * slot;
}

int CCoverTips::GetBottomAboveNeighbour(int slot) const {
  // Needs a slot above 0. FindTipSlot gives such a slot only after passing visible tips in those
  // beneath, so the neighbour is there.
  return slots_[slot - 1]->GetMargin().bottom + Figure("pitch");
}

void CCoverTips::ShowText(const WString& text, int base, TextSpacing spacing) {
  Vacate(*text_tip_);
  const std::optional<int> slot = FindTipSlot(kText);
  if (!slot) return;
  text_->SetText(text);
  const bool follows = spacing == TextSpacing::kAboveNeighbour && *slot > 0;
  Place(*text_tip_, *slot,
        follows ? GetBottomAboveNeighbour(*slot) : base + Figure("textpitch") * *slot);
  cover_.SetTimer(kTimerHideTimedTips, kTextTime);
}

// Ranks follow the order of the PlayerTip values. The search climbs past visible tips of lower
// rank and stops at a free slot or at a tip of the same or higher rank, which Place then hides. No
// slot is found when all five hold visible tips of lower rank.
std::optional<int> CCoverTips::FindTipSlot(PlayerTip kind) const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const ui::Control* tip = GetVisibleTip(slot);
    if (!tip || tip->GetUserData<PlayerTipTypeData>()->kind >= kind) return slot;
  }
  return std::nullopt;
}

ui::Control* CCoverTips::GetVisibleTip(int slot) const {
  return slots_[slot] && slots_[slot]->IsVisible() ? slots_[slot] : nullptr;
}

void CCoverTips::Vacate(const ui::Control& tip) {
  std::ranges::replace(slots_, &tip, nullptr);
}

void CCoverTips::Place(ui::Control& tip, int slot, int bottom) {
  if (slots_[slot]) slots_[slot]->SetVisible(false);
  slots_[slot] = &tip;
  tip.SetMargin({.left = Figure("edge"), .bottom = bottom});
  tip.SetVisible(true);
  RelayoutTips();  // A neighbour may have been placed while the bar was in its other state.
}

int CCoverTips::GetShownBarHeight() const {
  return bar_.IsShown() ? bar_.GetFixedHeight() : 0;
}
