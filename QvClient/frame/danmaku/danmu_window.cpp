/*
 * Runs the danmaku over the player: decides from play state, mode and episode whether items move,
 * and drives their frames. SetRunning is the switch. It starts the pull timer, which calls
 * PullDueDanmu each second, and the chain of frames, in which OnFrame advances the lanes and asks
 * for another frame while items are left. Motion follows the play clock rather than the wall
 * clock. InitWindow chooses between pictures and plain painting, and a null box_ turns most
 * methods into no-ops.
 */
#include "QvClient/frame/danmaku/danmu_window.h"

#include <glog/logging.h>

#include <cstdio>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/danmaku/danmu_box.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "QvClient/model/settings_model.h"
#include "QvClient/playback/play_model.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "platform/kit/theme.h"
#include "platform/kit/window_functions.h"

namespace {

constexpr WPARAM kPullTimer = 2;
constexpr auto kPullPeriod = std::chrono::milliseconds(1000);
// Just under 120, so that a screen reporting 119.88 counts as fast.
constexpr double kFastScreenRate = 119;
// The kit's own painting outlines text from this opacity and this font size on.
constexpr int kPlainOutlineOpacity = 40;
constexpr int kPlainOutlineFont = 18;
constexpr int kStandardFontLevel = 3;

// Once a screen of 120 Hz or more has been seen, the faster ticks stay for the rest of the run.
int process_base_ticks = CPlayerDanmuWindow::kBaseCrossingTicks;
int process_tick_ms = CPlayerDanmuWindow::kTickMs;

void ProbeRefreshRate() {
  // With several screens there is no single rate to go by, so the ticks stay as they are.
  if (ui::GetScreenCount() != 1) return;
  const double rate = ui::GetSingleScreenRefreshRate();
  if (rate > kFastScreenRate && process_tick_ms != CPlayerDanmuWindow::kFastTickMs) {
    process_base_ticks = CPlayerDanmuWindow::kFastBaseCrossingTicks;
    process_tick_ms = CPlayerDanmuWindow::kFastTickMs;
    LOG(INFO) << "CPlayerDanmuWindow::CPlayerDanmuWindow display freq >= 120, use hign freq danmu.";
  }
}

int Clamp(int value, int low, int high) {
  return std::min(std::max(value, low), high);
}

// Ticks are the length of a crossing, so more of them is slower: level 1 adds 400 and level 5
// takes 400 away. Level 3 and unknown levels keep the base.
int SpeedTicks(int level, int base) {
  switch (level) {
    case 1:
      return base + 400;
    case 2:
      return base + 200;
    case 4:
      return base - 200;
    case 5:
      return base - 400;
    default:
      return base;
  }
}

struct FontLevel {
  int font_size;
  int lane_height;
};

// The theme's, for the levels 1 to 5; the standard one for any other.
FontLevel FontLevelOf(int level) {
  if (level < 1 || level > 5) level = kStandardFontLevel;
  const std::string name = "danmu_level_" + std::to_string(level);
  return {ui::GetClassFigure(name, "fontsize"), ui::GetClassFigure(name, "laneheight")};
}

bool IsPauseState(PlayState state) {
  return state == PlayState::kPaused || state == PlayState::kPausedForVip ||
         state == PlayState::kPausedForLoginTrial || state == PlayState::kPausedForVipQuality;
}

// White with the percentage as its alpha byte, the fraction cut off: 50 gives 127 and so
// "#7FFFFFFF", 100 gives 255.
WString AlphaColor(int percent) {
  const int alpha = static_cast<int>(static_cast<float>(percent) * 2.55f) & 0xFF;
  char text[16];
  std::snprintf(text, sizeof text, "#%02XFFFFFF", alpha);
  return nbase::Utf8ToWide(text);
}

}  // namespace

CPlayerDanmuWindow::CPlayerDanmuWindow(CPlayerControls& player, const CPlayModel& model)
    : player_(player), model_(model) {
  ProbeRefreshRate();
  // Copied at construction, so a fast screen found later changes the windows made after it and not
  // this one.
  process_base_ticks_ = process_base_ticks;
  tick_ms_ = process_tick_ms;
  base_crossing_ticks_ = crossing_ticks_ = process_base_ticks_;
}

CPlayerDanmuWindow::~CPlayerDanmuWindow() {
  renderer_.ReleaseAll();
}

std::string CPlayerDanmuWindow::GetWindowClassName() const {
  return EditionName("PlayerDanmuUI");
}

std::unique_ptr<ui::Control> CPlayerDanmuWindow::CreateControl(std::string_view element) {
  // InitWindow looks the box up by this type, so the skin's element has to become a CDanmuBox.
  if (element == "DanmuBox") return std::make_unique<CDanmuBox>();
  return nullptr;
}

void CPlayerDanmuWindow::InitWindow() {
  box_ = Find<CDanmuBox>("danmu_root_box");
  bottom_gap_ = Find("bottom_gap");
  if (!box_ || !bottom_gap_) {
    // Cleared even when just the gap is missing: RelayoutLanes checks box_ alone before it uses
    // bottom_gap_.
    box_ = nullptr;
    return;
  }
  const env::ClientSettingsStruct settings = CSettingsModel::GetInstance().Get();
  // Active only if the setting allows it, Init succeeds and the format is accepted, in that order.
  // If a later step fails, the ReleaseAll below undoes the earlier ones.
  renderer_active_ =
      settings.app.disable_gpu_danmu == 0 &&
      renderer_.Init(*this, nbase::Bind(&CPlayerDanmuWindow::OnPictureReady, this)) &&
      renderer_.SetTextFormat(FontLevelOf(kStandardFontLevel).font_size, u"#FFFFFFFF");
  LOG(INFO) << "CPlayerDanmuWindow::InitWindow "
            << (renderer_active_ ? "init renderer succeed, danmu will use picture render."
                                 : "init renderer failed, danmu will use plain render.");
  if (!renderer_active_) renderer_.ReleaseAll();
  box_->SetRenderer(renderer_active_ ? &renderer_ : nullptr);
  RelayoutLanes();
  mode_ = CPlayerCtrlBox::GetDanmuMode();
  SetSpeedLevel(Clamp(settings.danmu.ttl_level, 1, 5));
  SetTransparency(Clamp(settings.danmu.transparency, 20, 100));
  SetFontSizeLevel(Clamp(settings.danmu.font_size, 1, 5));
  ReloadFilterWords();
}

void CPlayerDanmuWindow::OnSize(SizeType, ui::Size size) {
  renderer_.Resize(size);
  if (!box_) return;
  RelayoutLanes();
  // The speed is in pixels and follows from the width, so a new size needs it worked out again.
  SetSpeedLevel(Clamp(CSettingsModel::GetInstance().Get().danmu.ttl_level, 1, 5));
}

// Fits whole lanes into the height left above the bottom gap: a height of 400, a margin of 10, a
// gap of 90 and lanes of 40 give 300 / 40 = 7 lanes, with 20 pixels unused. Plain painting takes a
// fixed count whatever the height.
void CPlayerDanmuWindow::RelayoutLanes() {
  if (!box_) return;
  const int available = GetSize().height - ui::GetClassFigure("danmu_item", "lanemargin") -
                        bottom_gap_->GetFixedHeight();
  int count = 0;
  int height = 0;
  if (available > 0) {
    height = base_lane_height_;
    count = available / height;
  }
  if (!renderer_active_) count = kPlainLanes;
  box_->lanes().SetLanes(count, height, MotionNow());
}

double CPlayerDanmuWindow::MotionNow() const {
  // The window is made while the player is; its clock is there once a play has begun.
  if (!heard_from_player_) return 0;
  return model_.clock().PositionAt(nbase::Clock::now());
}

// Stopping ends the timer at once, while a frame already asked for returns early in OnFrame. Items
// stay in the lanes where they stand.
void CPlayerDanmuWindow::SetRunning(bool running) {
  running_ = running;
  if (!running) {
    KillTimer(kPullTimer);
    return;
  }
  SetTimer(kPullTimer, kPullPeriod);
  if (!box_) return;
  // The lanes get the present motion time before the next frame asks them to move.
  box_->lanes().ResumeMotion(MotionNow());
  if (!box_->lanes().IsEmpty()) RequestFrame();
}

void CPlayerDanmuWindow::OnTimer(WPARAM id) {
  if (id == kPullTimer) PullDueDanmu();
}

void CPlayerDanmuWindow::OnFrame(nbase::Clock::time_point time) {
  if (!running_ || !box_) return;
  const auto start = nbase::Clock::now();
  DanmuLanes& lanes = box_->lanes();
  const int lane_height = lanes.lane_height();
  // Taken before Advance moves the items; otherwise the places they leave would not be repainted.
  const ui::Rect before = box_->GetPaintedBounds();
  lanes.Advance(model_.clock().PositionAt(time),
                [this, lane_height](DanmuDisplayItem& item) -> std::optional<ui::Size> {
                  if (renderer_active_) return renderer_.MeasureText(item, lane_height);
                  return box_->MeasurePlain(item);
                });
  // Only around where the items were and are: beneath them the whole picture would be painted
  // again at the screen's rate. One rectangle, because a region of many costs more to paint.
  box_->Invalidate(before.United(box_->GetPaintedBounds()));
  // The chain ends when the lanes are empty or running_ is false, and SetRunning, OnPictureReady
  // or a change of look can start it again.
  if (!lanes.IsEmpty()) RequestFrame();
  // The painting that the previous frame caused belongs to that frame's work.
  const double ms = std::chrono::duration<double, std::milli>(nbase::Clock::now() - start).count();
  // Keeps the times of the first kFrameTimesKept frames; later ones are not recorded.
  if (frame_ms_.size() < kFrameTimesKept) frame_ms_.push_back(ms + box_->TakePaintMs());
}

void CPlayerDanmuWindow::OnPictureReady() {
  // An item that waits for its picture can be measured and placed in the frame asked for here.
  if (running_ && box_ && !box_->lanes().IsEmpty()) RequestFrame();
}

bool CPlayerDanmuWindow::MayRun(const PlayEpisodeSnapshot& snapshot) const {
  return CPlayerCtrlBox::GetDanmuMode() != DanmuMode::kOff &&
         CPlayerCtrlBox::GetDanmuMode() != DanmuMode::kHidden &&
         !snapshot.authority.commentRestricted && snapshot.episode.is_full_episode &&
         snapshot.episode.is_online;
}

bool CPlayerDanmuWindow::MayRun() const {
  // Until the first play state has come, the model is not asked.
  return heard_from_player_ && MayRun(model_.GetSnapshot());
}

void CPlayerDanmuWindow::OnPlayStateChanged(PlayState state) {
  if (renderer_active_ && CSettingsModel::GetInstance().Get().app.disable_gpu_danmu != 0) {
    // For the rest of the window's life.
    renderer_active_ = false;
    renderer_.ReleaseAll();
    if (box_) {
      box_->SetRenderer(nullptr);
      // Drops the pictures made by the renderer and has the items measured anew, since plain
      // painting gives them other sizes.
      box_->lanes().ForEachItem([](DanmuDisplayItem& item) {
        item.image = {};
        item.needs_measure = true;
      });
    }
    RelayoutLanes();
  }
  // Set before anything can start running, or MotionNow would give 0 instead of the clock's
  // position.
  heard_from_player_ = true;
  // Stops for any state; opening and playing start again below, so a pause leaves the items
  // standing.
  SetRunning(false);
  const PlayEpisodeSnapshot snapshot = model_.GetSnapshot();
  episode_id_ = snapshot.episode.episode_id;
  const bool may_run = MayRun(snapshot);
  if (state == PlayState::kOpening) {
    // Nothing of the previous episode may fly over this one.
    ClearDanmu();
    file_list_.clear();
    real_time_list_.clear();
    // Before the new loads, so that it does not drop their requests as well. The download starts
    // whether or not the file loaded, unlike in SetDanmuMode.
    ForgetRequests();
    LoadDanmuFile(episode_id_);
    StartDanmuDownload(episode_id_);
    if (may_run) SetRunning(true);
  } else if (state == PlayState::kPlaying && may_run) {
    SetRunning(true);
  }
  play_state_ = state;
}

void CPlayerDanmuWindow::OnSeek(int) {
  last_shown_second_ = -1;
  ResetDanmu();
}

void CPlayerDanmuWindow::ResetDanmu() {
  if (!box_) return;
  // Decided before the stop. While the play is paused the lanes are emptied but nothing starts.
  const bool restart = mode_ != DanmuMode::kOff && !IsPauseState(play_state_) && MayRun();
  SetRunning(false);
  box_->lanes().Clear();
  box_->Invalidate();
  if (restart) SetRunning(true);
}

// Unlike ResetDanmu, leaves running or stopped as it was.
void CPlayerDanmuWindow::ClearDanmu() {
  if (!box_) return;
  box_->lanes().Clear();
  box_->Invalidate();
  last_shown_second_ = -1;
}

void CPlayerDanmuWindow::ReserveTopLanes() {
  if (box_) box_->lanes().ReserveTopLanes();
}

void CPlayerDanmuWindow::ClearReservedLanes() {
  if (box_) box_->lanes().ClearReservedLanes();
}

// Stops, then starts again for the modes that show danmaku. Turning it off also empties the lanes,
// while kHidden stops the motion and keeps the items.
void CPlayerDanmuWindow::SetDanmuMode(DanmuMode mode) {
  const bool paused = IsPauseState(play_state_);
  if (!paused) SetRunning(false);
  if (mode == DanmuMode::kAll || mode == DanmuMode::kSelected) {
    mode_ = mode;
    // What the other mode's file and list would bring is no longer wanted.
    ForgetRequests();
    // MayRun asks CPlayerCtrlBox for the mode, not mode_, so the control box must hold the new
    // mode before this call.
    if (!paused && MayRun()) SetRunning(true);
    if (!LoadDanmuFile(episode_id_)) StartDanmuDownload(episode_id_);
    RequestRealTimeDanmu(mode == DanmuMode::kSelected);
  } else if (mode == DanmuMode::kOff) {
    ClearDanmu();
    SetRunning(false);
  }
  mode_ = mode;
}

void CPlayerDanmuWindow::SetSpeedLevel(int level) {
  base_crossing_ticks_ = SpeedTicks(level, process_base_ticks_);
  // A higher rate shortens the crossing: 1000 ticks at 150 percent become 666.
  crossing_ticks_ = static_cast<int>(static_cast<float>(base_crossing_ticks_) /
                                     (static_cast<float>(rate_percent_) / 100.0f));
  ApplyPixelSpeed();
}

void CPlayerDanmuWindow::SetPlayRate(int percent) {
  // Also keeps the division below from a zero rate; the previous rate stays.
  if (percent <= 0) return;
  rate_percent_ = percent;
  crossing_ticks_ = static_cast<int>(static_cast<float>(base_crossing_ticks_) /
                                     (static_cast<float>(percent) / 100.0f));
  ApplyPixelSpeed();
}

void CPlayerDanmuWindow::ApplyPixelSpeed() {
  // Items move along the play clock, which runs at the play's rate already: their speed in the
  // play's own milliseconds is that of the normal rate, and the rate shortens the crossing as
  // crossing_ticks_ says.
  const int width = GetSize().width;
  if (!box_ || width <= 0 || base_crossing_ticks_ <= 0 || crossing_ticks_ <= 0) return;
  // Width over crossing time: 1200 pixels in 1000 ticks of 10 ms would be 0.12 pixels per
  // millisecond.
  box_->lanes().SetSpeed(static_cast<double>(width) / (base_crossing_ticks_ * tick_ms_),
                         MotionNow());
}

void CPlayerDanmuWindow::SetFontSizeLevel(int level) {
  const FontLevel font = FontLevelOf(level);
  font_size_ = font.font_size;
  base_lane_height_ = font.lane_height;
  outline_width_ = u"1";
  // Needs the new base_lane_height_, from which it works out the number of lanes.
  RelayoutLanes();
  if (!box_) return;
  if (renderer_active_) renderer_.SetFontSize(font_size_);
  ApplyPlainLook();
}

void CPlayerDanmuWindow::SetTransparency(int percent) {
  transparency_ = percent;
  text_color_ = AlphaColor(percent);
  // The renderer is told just whether this is empty: 61 percent has an outline, 60 has none. Its
  // colour there comes from the theme.
  outline_color_ = percent > 60 ? u"#45000000" : u"";
  if (renderer_active_ || !box_) {
    renderer_.SetTextColor(text_color_);
    renderer_.SetOutline(!outline_color_.empty());
  }
  if (!box_) return;
  ApplyPlainLook();
}

void CPlayerDanmuWindow::ApplyPlainLook() {
  // Both the opacity and the font size decide the outline, whichever of them changed last.
  const bool outlined = transparency_ >= kPlainOutlineOpacity && font_size_ >= kPlainOutlineFont;
  box_->SetPlainLook({.font = "system_bold_" + std::to_string(font_size_),
                      .color = ParseColorText(AlphaColor(transparency_)),
                      .outline_color = outlined ? ui::ParseColor("danmu_plain_outline") : 0,
                      .outline_width = outlined ? 1 : 0});
  // Every item is drawn anew in the new look, from where it stands.
  box_->lanes().ForEachItem([](DanmuDisplayItem& item) {
    item.image = {};
    item.needs_measure = true;
  });
  if (running_ && !box_->lanes().IsEmpty()) RequestFrame();
  box_->Invalidate();
}

void CPlayerDanmuWindow::ReloadFilterWords() {
  filter_words_.clear();
  for (const std::string& word : CSettingsModel::GetInstance().Get().danmu.fitler_words) {
    // Empty words are left out, since a substring search would find them in any text.
    if (!word.empty()) filter_words_.push_back(nbase::Utf8ToWide(word));
  }
}

LRESULT CPlayerDanmuWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_CLOSE) {
    // Handled here in full, so the base class does not see the close.
    Destroy();
    return 0;
  }
  return WindowImplBase::HandleMessage(message);
}
