/*
 * Owns the parts of the player's cover and passes to them what reaches the window: messages,
 * timers, frames, mode switches and changes of the play. InitWindow finds the controls, then
 * builds and binds the parts, and sets ready_ when both succeed; until then the message, size and
 * frame handlers leave the parts alone. The parts share state_, in which this class sets mode,
 * loading and error before calling those that read them. A change of the model comes in through
 * OnPlayChanged, which sets the cover for the new state and then tells the parts.
 */
#include "QvClient/frame/player/cover/cover_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/player/cover/cover_chrome.h"
#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_input.h"
#include "QvClient/frame/player/cover/cover_subtitles.h"
#include "QvClient/frame/player/cover/cover_tips.h"
#include "QvClient/frame/player/cover/side_area.h"
#include "QvClient/frame/player/cover/small_window_face.h"
#include "QvClient/frame/player/cover/title_band.h"
#include "QvClient/frame/player/popups/ctrl_popups.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "QvClient/ui/player/player_tip_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/theme.h"

namespace {

// The player window does their work.
constexpr std::string_view kWindowButtons[] = {
    "min_player_btn",      "max_player_btn",          "restore_player_btn",
    "close_player_btn",    "player_topmost_open_btn", "player_topmost_close_btn",
    "main_feedback_btn",   "player_small_wnd_btn",    "exit_small_window",
    "small_window_close",  "small_window_start",      "small_window_pause",
    "small_window_restore"};

}  // namespace

CPlayerSimplifiedCoverWindow* CPlayerSimplifiedCoverWindow::Create(HWND player,
                                                                   CPlayerControls& controls,
                                                                   const CPlayModel& model) {
  auto* cover = Window::Create(
      std::make_unique<CPlayerSimplifiedCoverWindow>(controls, model),
      {.kind = ui::WindowKind::kCover, .parent = player, .title = u"PlayerSimplifiedCoverWindow"});
  // InitWindow has run by now and left its result in ready_. A window whose skin lacks a needed
  // control is destroyed, so callers get either a usable cover or null.
  if (!cover || cover->ready_) return cover;
  cover->Destroy();
  return nullptr;
}

CPlayerSimplifiedCoverWindow::CPlayerSimplifiedCoverWindow(CPlayerControls& controls,
                                                           const CPlayModel& model)
    : controls_(controls), model_(model), state_(model) {}
CPlayerSimplifiedCoverWindow::~CPlayerSimplifiedCoverWindow() = default;

std::string CPlayerSimplifiedCoverWindow::GetWindowClassName() const {
  return EditionName("PlayerFSTransCoverUI");
}

std::unique_ptr<ui::Control> CPlayerSimplifiedCoverWindow::CreateControl(std::string_view element) {
  if (element == "PlayerCtrlBox")
    return std::make_unique<CPlayerCtrlBox>(controls_, model_, &CCtrlPopupWindows::Make);
  if (element == "PlayerTipBox") return std::make_unique<CPlayerTipBox>(controls_, model_);
  if (element == "SubtitleBox") return std::make_unique<CSubtitleBox>();
  return CreateWindowBox(element);
}

ui::Control* CPlayerSimplifiedCoverWindow::FindControlFromPoint(ui::Point point) {
  return bar_->HitTestDanmuInput(point);
}

void CPlayerSimplifiedCoverWindow::InitWindow() {
  // The parts take the controls by reference, so the controls must be found first. The
  // subscription below waits for both, since its handler calls the parts at once.
  ready_ = FindControls() && CreateParts();
  if (!ready_) return;
  BindButtons();
  // Kept for SetDisplayMode, which replaces the caption area in the small window and full screen
  // and needs this one to return to.
  caption_rect_ = GetCaptionRect();
  model_.Subscribe(nbase::Bind(&CPlayerSimplifiedCoverWindow::OnPlayChanged, this));
  danmu_->CreateDanmuWindow();
  bar_->UpdateSpeedText();
  ShowLoading(true);
  SetControlFinder(this);
}

bool CPlayerSimplifiedCoverWindow::FindControls() {
  // The chain stops at the first control that is missing, so bar_ is not used unless it was found.
  return Require("player_ctr_box", bar_) && bar_->IsInitialized() &&
         Require("normal_window_box", normal_face_) &&
         Require("player_client_area_box", client_area_) &&
         Require("loading_parent_box", loading_box_) &&
         Require("loading_text_box", loading_4k_text_) &&
         Require("pre_roll_ads_vip_tip", pre_roll_tip_) &&
         Require("pre_roll_ads_vip_tip_text", pre_roll_seconds_);
}

// The order matters: danmu_ takes side_ and tips_, chrome_ takes six of the parts, and each is
// dereferenced on the spot. Binding starts once they have all been made and ends at the first that
// fails.
bool CPlayerSimplifiedCoverWindow::CreateParts() {
  title_ = std::make_unique<CCoverTitleBand>();
  small_face_ = std::make_unique<CSmallWindowFace>(controls_);
  side_ = std::make_unique<CCoverSideArea>();
  tips_ = std::make_unique<CCoverTips>(*this, *bar_, controls_, model_);
  danmu_ = std::make_unique<CCoverDanmu>(*this, *bar_, *side_, *tips_, controls_, model_);
  subtitles_ = std::make_unique<CCoverSubtitles>(*this, state_, *bar_, *side_, model_);
  chrome_ = std::make_unique<CCoverChrome>(
      *this, state_, CCoverChrome::Parts{*title_, *bar_, *side_, *small_face_, *tips_, *danmu_});
  input_ = std::make_unique<CCoverInput>(*this, state_, *bar_, *tips_, controls_, model_);
  return title_->Bind(*this) && small_face_->Bind(*this) && side_->Bind(*this) && tips_->Bind() &&
         danmu_->Bind() && subtitles_->Bind() && chrome_->Bind();
}

void CPlayerSimplifiedCoverWindow::BindButtons() {
  for (std::string_view name : kWindowButtons) {
    // A button that the skin does not have is skipped and does not make the cover unusable, unlike
    // the controls in FindControls.
    if (ui::Control* button = nullptr; Require(name, button)) {
      button->AttachClick(nbase::Bind(&CPlayerSimplifiedCoverWindow::OnButtonClick, this));
    }
  }
  Find("player_fold")->AttachClick([this] { controls_.ShowSidePanel(false); });
  Find("player_unfold")->AttachClick([this] {
    controls_.ShowSidePanel(true);
    chrome_->ShowControls(false);
  });
}

bool CPlayerSimplifiedCoverWindow::OnButtonClick(const ui::EventArgs& click) {
  // Clears the small window's failure notice before the click goes on to the player, which does
  // the rest.
  if (click.sender->GetName() == "exit_small_window") OnPlaybackFailed(false);
  return controls_.OnButtonClick(click);
}

LRESULT CPlayerSimplifiedCoverWindow::HandleMessage(const ui::Message& message) {
  // Messages already arrive while the window is being created, when input_ and chrome_ are still
  // null.
  if (!ready_) return WindowImplBase::HandleMessage(message);
  // Keys, wheel and clicks are offered here first, and what is consumed goes no further.
  // WM_KILLFOCUS is not consumed: it ends fast forward there and still clears the focused control
  // below.
  if (input_->HandleMessage(message)) return 1;
  switch (message.id) {
    case WM_MOUSEMOVE:
      chrome_->OnMouseMove();
      break;
    case WM_MOUSELEAVE:
      chrome_->OnMouseLeave();
      break;
    case WM_KILLFOCUS:
      ClearFocusedControl();
      break;
    case WM_SHOWWINDOW:
      // A wparam of zero means that the window is being hidden; its popups must not stay behind.
      if (!message.wparam) bar_->HidePopups();
      break;
    case WM_DANMU_SETTINGS_POPUP:
      // An lparam of 1 marks a request, with wparam telling opening from closing. Other values do
      // nothing, but the message still ends here.
      if (message.lparam == 1) message.wparam ? danmu_->OpenSettings() : danmu_->CloseSettings();
      return 0;
  }
  return WindowImplBase::HandleMessage(message);
}

HitCode CPlayerSimplifiedCoverWindow::HitTest(ui::Point point) {
  // In full screen the whole cover is client area, so no edge resizes it and no caption drags it.
  if (state_.mode == DisplayMode::kFullScreen) return HTCLIENT;
  const HitCode code = WindowImplBase::HitTest(point);
  // That edge lies against the side panel, not against the frame.
  return code == HTRIGHT && state_.mode == DisplayMode::kNormal ? HTCLIENT : code;
}

void CPlayerSimplifiedCoverWindow::OnSize(SizeType, ui::Size size) {
  if (!ready_) return;
  danmu_->ResizeLanes();
  bar_->FitDanmuBox(size.width);
  bar_->HidePopups();  // Their buttons move away from under them.
}

void CPlayerSimplifiedCoverWindow::OnTimer(WPARAM id) {
  // Windows timers repeat until they are killed. Doing it before the switch leaves a handler free
  // to set the same timer again without losing it.
  KillTimer(id);
  switch (static_cast<CoverTimer>(id)) {
    case kTimerHideTimedTips:
      return tips_->HideTimedTips();
    case kTimerAutoHide:
      return chrome_->OnPointerRest();
    case kTimerSmallWindowLeave:
      return chrome_->OnSmallWindowLeaveCheck();
    case kTimerHideDowngradeTip:
      return tips_->HideTip(PlayerTip::kDowngradeQuality);
    case kTimerHide4KOffer:
      return tips_->HideTip(PlayerTip::kCanTry4K);
    case kTimerHideFoldBox:
      return chrome_->ShowSelectorFoldBox(false);
    case kTimerNextCue:
      // Just asks for a frame. The cues are looked up in OnFrame, with the time of that frame.
      return subtitles_->Wake();
  }
}

void CPlayerSimplifiedCoverWindow::OnFrame(nbase::Clock::time_point time) {
  if (ready_) subtitles_->OnFrame(time);
}

void CPlayerSimplifiedCoverWindow::SetDisplayMode(DisplayMode mode) {
  // Set first, because IsSmall and the calls below, ShowLoading among them, go by the new mode.
  state_.mode = mode;
  const bool full_screen = mode == DisplayMode::kFullScreen;
  normal_face_->SetVisible(!state_.IsSmall());
  side_->Dismiss();
  small_face_->Hide();
  OnPlaybackFailed(false);

  if (state_.IsSmall()) {
    // The small window is dragged by its top, short of the close button.
    const auto grip = [](std::string_view name) {
      return ui::GetClassFigure("player_small_window", name);
    };
    SetCaptionRect(
        {.left = grip("gripleft"), .right = grip("gripright"), .bottom = grip("gripheight")});
    // The tips about the try-watch and the replay are not carried into the small window; other
    // tips are left as they are.
    for (PlayerTip kind :
         {PlayerTip::kTryWatchVip, PlayerTip::kTryWatchLogin, PlayerTip::kReplay}) {
      tips_->HideTip(kind);
    }
  } else {
    // Full screen gets an empty caption area, the normal layout the one saved in InitWindow.
    SetCaptionRect(full_screen ? ui::Insets() : caption_rect_);
    title_->SetStyleFor(mode);
    title_->SetFullScreen(full_screen);
    title_->ShowWindowButtons(mode != DisplayMode::kNormal);
    side_->SetFolded(mode != DisplayMode::kNormal);
    bar_->SetDisplayMode(mode);
    chrome_->ShowControls(true);
  }
  // The state is unchanged, but the small window and the larger layouts show loading in different
  // controls, so it is applied again for the new mode.
  ShowLoading(state_.loading);
  danmu_->SetDisplayMode(mode);
  chrome_->StartHideTimer();
}

void CPlayerSimplifiedCoverWindow::ShowFullScreenSidePanel(bool show) {
  const HWND panel = controls_.GetSidebarWindowHandle();
  // Without a sidebar window there is nothing to open or close, and the cover stays as it was.
  if (!panel) return;
  if (show) {
    side_->Open(panel);
    model_.episode().is_full_episode ? controls_.ShowSidebarSelectorPage()
                                     : controls_.ShowSidebarTrailerPage();
    chrome_->ShowBar(false);
    title_->SetVisible(false);
  } else {
    side_->Close(panel);
  }
  // Comes last, when the panel has opened or closed and the room beside it is settled.
  danmu_->ResizeLanes();
}

void CPlayerSimplifiedCoverWindow::OnPlayChanged(PlayChange change) {
  // One change can carry several flags. The state is dealt with first, so a seek reported along
  // with it finds the cover already set for that state.
  if (change.Has(PlayChange::kState)) OnPlayStateChanged(model_.state());
  // The subtitles look again at once where the clock jumps or changes its pace.
  if (change.Has(PlayChange::kSeek | PlayChange::kRate)) subtitles_->Wake();
}

void CPlayerSimplifiedCoverWindow::OnPlayStateChanged(PlayState state) {
  switch (state) {
    case PlayState::kRequesting:
    case PlayState::kOpening:
      OnPlayOpening();
      break;
    case PlayState::kPlaying:
      OnPlaying();
      break;
    case PlayState::kEnded:
      title_->OfferSmallWindow(false);
      break;
    case PlayState::kPausedForVip:
    case PlayState::kPausedForLoginTrial:
      OnPausedForRights();
      break;
    // Takes in a pause by the user, a missing resource and an error: in each of them the wait is
    // over, so the loading display goes.
    default:
      ShowLoading(false);
      if (state == PlayState::kNoResource) title_->OfferSmallWindow(false);
      // The exchange lets the first error report show the controls and ignores repeats. OnPlaying
      // resets the flag, so an error after a successful start shows them again.
      if (state == PlayState::kError && !std::exchange(state_.error, true)) {
        chrome_->ShowControls(true);
      }
  }
  // A picture in the client area stays only in the state without a resource; any other state
  // clears it.
  if (state != PlayState::kNoResource) SetClientAreaImage({});
  // The parts are told after the switch, so they find loading and error in state_ already up to
  // date. The subtitles depend on this, since they do not paint while loading is set.
  danmu_->OnPlayStateChanged(state);
  subtitles_->OnPlayStateChanged();
  bar_->OnPlayStateChanged(state);
  small_face_->UpdatePlayButtons(state);
}

void CPlayerSimplifiedCoverWindow::OnPlayOpening() {
  // Nothing plays yet that a small window could show.
  title_->OfferSmallWindow(false);
  OnPlaybackFailed(false);
  ShowLoading(true);
  title_->SetStyleFor(state_.mode);
  chrome_->ShowBar(false);
  danmu_->ShowDanmu(false);
  danmu_->ReserveTopLanes(false);
}

void CPlayerSimplifiedCoverWindow::OnPlaying() {
  state_.error = false;
  OnPlaybackFailed(false);
  ShowLoading(false);
  title_->SetStyleFor(state_.mode);
  // The opening took it away; edition B offers it only before the first play.
  title_->OfferSmallWindow(model_.episode().is_online && ByEdition(true, false));
  // A local file has no danmu to apply, and the small window leaves it out.
  if (state_.online() && !state_.IsSmall()) danmu_->ApplyDanmuMode(CPlayerCtrlBox::GetDanmuMode());
  tips_->HideAll();
  // In full screen the bar is not brought up by the start of play; in the normal layout it is.
  if (state_.mode == DisplayMode::kNormal) chrome_->ShowBar(true);
  chrome_->StartHideTimer();
}

void CPlayerSimplifiedCoverWindow::OnPausedForRights() {
  // The overlay that ends a try-watch comes next, and there is nothing to watch in a small window.
  title_->OfferSmallWindow(false);
  // The small window shows its failure notice in place of the title and controls, so the steps
  // below are left out.
  if (state_.IsSmall()) {
    OnPlaybackFailed(true);
    return;
  }
  title_->SetStyle(CCoverTitleBand::Style::kSolid);
  chrome_->ShowControls(true);
  danmu_->ShowDanmu(false);
}

// The flag and the root's class are set in either layout, but then just one of the two loading
// displays is touched. That is why SetDisplayMode calls this again after a switch.
void CPlayerSimplifiedCoverWindow::ShowLoading(bool loading) {
  state_.loading = loading;
  GetRoot()->SetAttribute("class", loading ? "cover_loading" : "cover_playing");
  if (state_.IsSmall()) {
    small_face_->ShowLoading(loading);
    return;
  }
  loading_box_->SetVisible(loading);
  loading_4k_text_->SetVisible(loading && model_.episode().try4k_playing);
  danmu_->ShowLanes(!loading);
}

// Called with false to take the notice away, as each mode switch, opening and start of play does.
// Outside the small window a failure shows nothing here.
void CPlayerSimplifiedCoverWindow::OnPlaybackFailed(bool failed) {
  small_face_->ShowFailure(failed && state_.IsSmall());
}

void CPlayerSimplifiedCoverWindow::ResetPlaybackDisplay() {
  // The small window has its own way to show that nothing plays, and the times and the bar belong
  // to the larger layouts.
  if (state_.IsSmall()) {
    OnPlaybackFailed(true);
    return;
  }
  bar_->SetPositionText(CPlayerCtrlBox::kNoTime);
  bar_->SetDurationText(CPlayerCtrlBox::kNoTime);
  danmu_->ShowDanmu(false);
  chrome_->ShowBar(false);
}

void CPlayerSimplifiedCoverWindow::SetOnlineFeatures(bool online) {
  side_->ShowFoldBox(online);
  // Danmu needs both an online episode and a layout other than the small one; otherwise it is
  // turned off whatever the user's mode is.
  danmu_->ApplyDanmuMode(online && !state_.IsSmall() ? CPlayerCtrlBox::GetDanmuMode()
                                                     : DanmuMode::kOff);
  bar_->SetDanmuAvailable(online);
}

bool CPlayerSimplifiedCoverWindow::IsFullScreenSidePanelVisible() const {
  return side_->IsPanelVisible();
}

void CPlayerSimplifiedCoverWindow::OnPlayerSizeChanged(SizeType type) {
  // Minimizing is passed over, so the title band keeps the maximized or restored look the window
  // had before.
  if (type != SIZE_MINIMIZED) title_->SetMaximized(type == SIZE_MAXIMIZED);
}

void CPlayerSimplifiedCoverWindow::SetClientAreaImage(const ui::ImageText& image) {
  client_area_->SetBkImage(image);
}

void CPlayerSimplifiedCoverWindow::ShowPreRollTip() {
  pre_roll_tip_->SetVisible(true);
  // The tip takes the place of the top danmu lanes. HidePreRollTip gives them back, and so does
  // the next opening.
  danmu_->ReserveTopLanes(true);
}

void CPlayerSimplifiedCoverWindow::SetPreRollCountdown(int seconds) {
  // A countdown that has run past its end reads 0, not a negative number.
  pre_roll_seconds_->SetText(nbase::Utf8ToWide(std::to_string(std::max(seconds, 0))));
}

void CPlayerSimplifiedCoverWindow::HidePreRollTip() {
  pre_roll_tip_->SetVisible(false);
  pre_roll_seconds_->SetText({});
  danmu_->ReserveTopLanes(false);
}

void CPlayerSimplifiedCoverWindow::SetControlBarVisible(bool visible) {
  // A request to hide the bar has no effect in the normal layout while the play is running: with
  // visible false, mode kNormal and state kPlaying the bar is still shown. In full screen, or when
  // paused, the request is followed.
  chrome_->ShowBar(visible ||
                   (state_.mode == DisplayMode::kNormal && state_.play() == PlayState::kPlaying));
}

void CPlayerSimplifiedCoverWindow::SetProgress(float percent) {
  // Both displays are kept up to date whichever one shows, so a switch of mode finds the right
  // position at once.
  bar_->SetProgress(percent);
  small_face_->SetProgress(percent);
}
