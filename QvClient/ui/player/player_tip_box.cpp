/*
 * Turns one skin into different notices by the tip's kind. A table gives each kind its width, the
 * parts to reveal and sometimes a text; InitBox applies the row, so the kind has to be set before.
 * Afterwards the setters change single labels, and OnButtonClick passes the user's answer to the
 * player.
 */
#include "QvClient/ui/player/player_tip_box.h"

#include <algorithm>
#include <array>

#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/playback/play_model.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "utility/string.h"

namespace {

using enum PlayerTip;

constexpr std::string_view kTextLabel = "player_tip_text";
// The tips' figures, the theme's: their height, and each kind's width.
constexpr char kFigures[] = "player_tip";

// Parts are filled from the front, since InitBox stops at the first empty name. An empty text
// keeps the skin's.
struct TipLayout {
  PlayerTip kind;
  const char* width;
  std::array<std::string_view, 3> parts;  // The skin hides them all.
  WStringView text = {};                  // In place of the skin's.
};

// The first also serves for a kind that is not listed.
constexpr TipLayout kLayouts[] = {
    {kTryWatchVip, "tryvipwidth", {kTextLabel}},
    {kTryWatchLogin, "trysigninwidth", {kTextLabel, "login"}, u"试看5分钟，登录观看完整版"},
    {kReplay, "replaywidth", {kTextLabel, "play_repeat", "close"}},
    {kSpeed, "speedwidth", {kTextLabel}, u"正在3倍速播放"},
    {kVolume, "volumewidth", {kTextLabel}, u"音量："},
    {kTry4K, "try4kwidth", {"try_4k_box", "close"}},
    {kTry4KEnding, "try4kwidth", {"try_4k_ending_box", "close"}},
    {kCanTry4K, "try4kwidth", {"can_try_4k_box", "close"}},
    {kDowngradeQuality, "downgradewidth", {"downgrade_quality_box", "close"}},
};

const TipLayout& GetLayoutOf(PlayerTip kind) {
  const TipLayout* layout = std::ranges::find(kLayouts, kind, &TipLayout::kind);
  return layout == std::end(kLayouts) ? kLayouts[0] : *layout;
}

// The page is the drama's id joined to a fixed suffix: id 12 gives "12#@#剧集详情页".
void Report4KAnswer(const CPlayModel& model, const std::string& button) {
  const std::int64_t drama_id = model.episode().drama_id;
  analytics::ReportModularClick(std::to_string(drama_id) + "#@#剧集详情页", button);
}

}  // namespace

// The number is not checked against the known kinds; one without a row gets the first layout. A
// value that is no integer goes to the base class.
void CPlayerTipBox::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "tiptype" && utility::string::is_integer(value)) {
    SetTipType(static_cast<PlayerTip>(utility::string::stoi(std::string(value))));
  } else {
    CCustomBaseBox::SetAttribute(name, value);
  }
}

// The text goes to the label that varies in the current kind: the remaining time, the quality on
// offer, or else the main text.
void CPlayerTipBox::SetTipText(const WString& text) {
  if (kind_ == kTry4KEnding) return SetLabel("try_4k_ending_time_tip", text);
  SetLabel(kind_ == kCanTry4K ? "can_try_4k_quality" : kTextLabel, text);
}

void CPlayerTipBox::SetTryWatchMinutes(int minutes) {
  SetLabel("try_4k_duration", nbase::Utf8ToWide(std::to_string(minutes)) + u"分钟，");
}

void CPlayerTipBox::SetDowngradeQuality(const channel::QualityStruct& quality) {
  // Kept as well as shown: a click needs the code, and InitBox shows the description again if it
  // was set before the skin was loaded.
  downgrade_quality_ = quality;
  SetLabel("downgrade_quality", quality.qualityDescription);
}

bool CPlayerTipBox::InitBox() {
  ui::Label* text = nullptr;
  // The main label is required for every kind, even those that leave it hidden, because its class
  // is changed below.
  if (!LoadSkin() || !Require(kTextLabel, text)) return false;
  const TipLayout& layout = GetLayoutOf(kind_);
  for (std::string_view name : layout.parts) {
    if (name.empty()) break;
    ui::Control* part = nullptr;
    if (!Require(name, part)) return false;
    part->SetVisible(true);
  }
  // Tests the row's kind and not kind_, so an unlisted kind keeps the membership look along with
  // the first layout.
  if (layout.kind != kTryWatchVip) {  // The skin's gold and crown speak of membership.
    text->SetAttribute("class", "player_tip_plain");
  }
  SetLabel(kTextLabel, layout.text);
  SetDowngradeQuality(downgrade_quality_);
  SetFixedSize(
      {ui::GetClassFigure(kFigures, layout.width), ui::GetClassFigure(kFigures, "height")});
  return true;
}

bool CPlayerTipBox::BindEvents() {
  // One handler on the box receives the clicks that bubble up from its buttons, and tells them
  // apart by name.
  Attach(ui::EventType::kBubbledClick, nbase::Bind(&CPlayerTipBox::OnButtonClick, this));
  return true;
}

void CPlayerTipBox::SetLabel(std::string_view name, WStringView text) {
  // A label that is not found, or an empty text, changes nothing.
  if (auto* label = Find<ui::Label>(name); label && !text.empty()) label->SetText(text);
}

void CPlayerTipBox::OnButtonClick(const ui::EventArgs& click) {
  const std::string& button = click.sender->GetName();
  // These two leave the tip visible; a click from any other sender hides it, even if no branch
  // below acts on it.
  if (button != "login" && button != "play_repeat") SetVisible(false);
  if (button == "login") {
    // Full screen is left and the play paused before the login is shown.
    if (player_.IsFullScreen()) player_.ExitFullScreen();
    player_.play().Pause(PlayState::kPausedForLogin);
    player_.ShowLogin(nullptr);
  } else if (button == "play_repeat") {
    // Without a quality code the click has only hidden the tip.
    player_.play().ReplayCurrentEpisode();
  } else if (button == "downgrade_quality" && !downgrade_quality_.qualityCode.empty()) {
    player_.play().SwitchQuality(downgrade_quality_.qualityCode,
                                 downgrade_quality_.qualityDescription);
  } else if (button == "try_4k_btn") {
    player_.play().TryPlay4K();
    // Closing is reported just for the trial's offer, not for the other kinds that have a close
    // button.
    Report4KAnswer(model_, "4K试看-立即体验");
  } else if (button == "close" && kind_ == kCanTry4K) {
    Report4KAnswer(model_, "4K试看-关闭");
  }
}
