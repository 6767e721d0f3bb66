// The operations that the cover hands on to the part concerned.

#include "QvClient/frame/player/cover/cover_chrome.h"
#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/cover/side_area.h"
#include "QvClient/frame/player/cover/small_window_face.h"
#include "QvClient/frame/player/cover/title_band.h"
#include "QvClient/ui/player/player_ctrl_box.h"

// Answers for the hosted panel window itself, so an open side area whose panel is hidden gives
// false.
bool CPlayerSimplifiedCoverWindow::IsFullScreenSidePanelVisible() const {
  return side_->IsPanelVisible();
}

// Like the other relays here, this uses its part without a null test, so it may be called only
// once the cover's parts exist.
void CPlayerSimplifiedCoverWindow::SetCaptionText(const WString& text) {
  title_->SetText(text);
}

void CPlayerSimplifiedCoverWindow::SetTopmostButtons(bool topmost) {
  title_->SetTopmost(topmost);
}

void CPlayerSimplifiedCoverWindow::OnPlayerSizeChanged(SizeType type) {
  // A minimized window keeps the button it had. SIZE_MAXIMIZED brings up the restore button, and
  // any other type the maximize button.
  if (type != SIZE_MINIMIZED) title_->SetMaximized(type == SIZE_MAXIMIZED);
}

void CPlayerSimplifiedCoverWindow::SetClientAreaImage(const ui::ImageText& image) {
  client_area_->SetBkImage(image);
}

// Tip and danmaku change together: the top lanes stay reserved until HidePreRollTip gives them
// back, so hiding the control alone would leave them reserved.
void CPlayerSimplifiedCoverWindow::ShowPreRollTip() {
  pre_roll_tip_->SetVisible(true);
  danmu_->ReserveTopLanes(true);
}

void CPlayerSimplifiedCoverWindow::SetPreRollCountdown(int seconds) {
  // A countdown that runs past its end, say to -1, still reads 0. Only the text changes here;
  // whether the tip shows is up to ShowPreRollTip and HidePreRollTip.
  pre_roll_seconds_->SetText(nbase::Utf8ToWide(std::to_string(std::max(seconds, 0))));
}

void CPlayerSimplifiedCoverWindow::HidePreRollTip() {
  pre_roll_tip_->SetVisible(false);
  // Cleared so that the next tip does not come up with the last count before SetPreRollCountdown
  // has run.
  pre_roll_seconds_->SetText({});
  danmu_->ReserveTopLanes(false);
}

void CPlayerSimplifiedCoverWindow::SetControlBarVisible(bool visible) {
  // In the normal layout during a play, a request to hide still ends as ShowBar(true); when
  // paused, or in another layout, false goes through. The mode and state are read at the time of
  // the call only.
  chrome_->ShowBar(visible ||
                   (state_.mode == DisplayMode::kNormal && state_.play == PlayState::kPlaying));
}

void CPlayerSimplifiedCoverWindow::EnableControls(bool enabled) {
  bar_->EnableControls(enabled);
}

void CPlayerSimplifiedCoverWindow::EnableSkipButton(bool enabled) {
  bar_->EnableSkipButton(enabled);
}

// Both sliders are fed whatever the layout, so the small window's face is already up to date when
// it comes into view.
void CPlayerSimplifiedCoverWindow::SetProgress(float percent) {
  bar_->SetProgress(percent);
  small_face_->SetProgress(percent);
}

void CPlayerSimplifiedCoverWindow::SetPositionText(const WString& text) {
  bar_->SetPositionText(text);
}

void CPlayerSimplifiedCoverWindow::SetDurationText(const WString& text) {
  bar_->SetDurationText(text);
}

void CPlayerSimplifiedCoverWindow::UpdateSpeedText() {
  bar_->UpdateSpeedText();
}

void CPlayerSimplifiedCoverWindow::UpdateResolutionText() {
  bar_->UpdateResolutionText();
}

void CPlayerSimplifiedCoverWindow::UpdateVolumeIcon(int volume) {
  bar_->UpdateVolumeIcon(volume);
}

void CPlayerSimplifiedCoverWindow::ShowSubtitleEntrance(bool show) {
  // The bar's method has the opposite sense: show == true becomes HideSubtitleBox(false).
  bar_->HideSubtitleBox(!show);
}

void CPlayerSimplifiedCoverWindow::ShowTip(PlayerTip kind, const WString& text, bool force) {
  tips_->ShowTip(kind, text, force);
}

void CPlayerSimplifiedCoverWindow::HideTip(PlayerTip kind) {
  tips_->HideTip(kind);
}

bool CPlayerSimplifiedCoverWindow::IsTipVisible(PlayerTip kind) const {
  return tips_->IsTipVisible(kind);
}

void CPlayerSimplifiedCoverWindow::PrepareDowngradeTip(const channel::QualityStruct& quality) {
  tips_->PrepareDowngradeTip(quality);
}

void CPlayerSimplifiedCoverWindow::ShowNotice(const WString& text) {
  tips_->ShowNotice(text);
}

void CPlayerSimplifiedCoverWindow::ShowDanmu(bool show) {
  danmu_->ShowDanmu(show);
}

bool CPlayerSimplifiedCoverWindow::SendDanmu(const WString& text) {
  return danmu_->SendDanmu(text);
}

bool CPlayerSimplifiedCoverWindow::SetDanmuDisplayArea(int level) {
  danmu_->SetDisplayArea(level);
  // True for whatever level is given, unlike the setters below, which pass on the danmaku part's
  // own answer.
  return true;
}

bool CPlayerSimplifiedCoverWindow::SetDanmuSpeedLevel(int level) {
  return danmu_->SetSpeedLevel(level);
}

bool CPlayerSimplifiedCoverWindow::SetDanmuFontSize(int level) {
  return danmu_->SetFontSize(level);
}

bool CPlayerSimplifiedCoverWindow::SetDanmuTransparency(int percent) {
  return danmu_->SetTransparency(percent);
}

bool CPlayerSimplifiedCoverWindow::ReloadDanmuFilterWords() {
  return danmu_->ReloadFilterWords();
}

// Of the cover's parts only the danmaku is switched here; the tips are left as they are.
void CPlayerSimplifiedCoverWindow::EnableCoverPopups(bool enabled) {
  danmu_->SetEnabled(enabled);
}
