/*
 * Finds the cues due at the play clock's position and paints them as text pictures above the
 * controls or the picture's foot. Wake asks for a frame, OnFrame compares the due cues with those
 * shown, and while the clock runs a timer is set for the next change, which leads back to Wake.
 * Paint works out the placement afresh and takes broken lines and pictures from two caches. The
 * line cache is keyed by cue index, so it lives only as long as the present cues.
 */
#include "QvClient/frame/player/cover/cover_subtitles.h"

#include <algorithm>
#include <cmath>

#include "QvClient/frame/player/cover/side_area.h"
#include "QvClient/playback/play_model.h"
#include "platform/base/text.h"
#include "platform/kit/canvas.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

// Of the picture's height: the text's size, and the room beneath it at the picture's foot.
constexpr int kFontShare = 18;
constexpr int kFootShare = 20;
// Of the picture's width: what a line may take.
constexpr int kWidthPercent = 90;

bool IsSpace(char16_t unit) {
  return unit == u' ' || unit == u'\u3000';
}

WStringView Trimmed(WStringView text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// A picture of 1280 by 720 with its top at 0 gives a font of 720 / 18 = 40, a foot of 720 / 20 =
// 36 and so a bottom of 684, and lines up to 1152 wide. With controls at 640 and a gap of 8 the
// bottom becomes 632. A negative height or width counts as zero, which leaves the least font and
// foot room.
SubtitlePlacement PlaceSubtitles(const SubtitleStage& stage) {
  const ui::Rect& video = stage.video;
  const int height = std::max(video.Height(), 0);
  int bottom = video.bottom - std::max(height / kFootShare, CCoverSubtitles::kLeastFootRoom);
  if (stage.controls_top) {
    bottom = std::min(bottom, *stage.controls_top - stage.controls_gap);
  }
  return {.font_size = std::clamp(height / kFontShare, CCoverSubtitles::kSmallestFont,
                                  CCoverSubtitles::kLargestFont),
          .center_x = video.left + video.Width() / 2,
          .bottom = bottom,
          .max_width = std::max(video.Width(), 0) * kWidthPercent / 100};
}

// With one unit of width per character, "aa bbb" at width 4 has a longest fitting start of 4
// characters. The last space within the first 5 is at index 2, so "aa" becomes a line and "bbb" is
// the rest. An empty or blank line gives no lines.
std::vector<WString> BreakSubtitleLine(WStringView line, int width,
                                       const std::function<int(WStringView)>& measure) {
  std::vector<WString> lines;
  for (WStringView rest = Trimmed(line); !rest.empty();) {
    if (measure(rest) <= width) {
      lines.emplace_back(rest);
      break;
    }
    // The longest start that fits, by halves: widths grow with the text.
    std::size_t low = 1;
    // The whole rest was just found too wide, so one character less is the most that can fit. The
    // search begins at 1, so each round takes something off the rest and the loop ends.
    std::size_t high = rest.size() - 1;
    while (low < high) {
      // Rounded up, since with high at low + 1 a middle rounded down would equal low and the
      // search would not move on.
      const std::size_t middle = (low + high + 1) / 2;
      measure(rest.substr(0, middle)) <= width ? low = middle : high = middle - 1;
    }
    // Never inside a surrogate pair; a line too narrow for one wide character still takes it.
    std::size_t cut = nbase::CutText(rest, low).size();
    if (cut == 0) cut = low + 1;
    // Looks one character past the cut, so that a word ending exactly at the limit stays whole.
    if (const std::size_t space = rest.substr(0, cut + 1).find_last_of(u" \u3000");
        space != WStringView::npos && space > 0) {
      cut = space;
    }
    lines.emplace_back(Trimmed(rest.substr(0, cut)));
    rest = Trimmed(rest.substr(cut));
  }
  return lines;
}

bool CCoverSubtitles::Bind() {
  if (!cover_.Require("subtitle_text_box", box_) ||
      !cover_.Require("small_window_ctrl_band", small_band_)) {
    return false;
  }
  box_->SetMouseEnabled(false);
  box_->SetPainter([this](ui::Canvas& canvas) { Paint(canvas); });
  return true;
}

// Both shown_ and broken_ go by cue index and would point into the former cues. The pictures are
// keyed by text and font size, so they stay valid from one file to the next.
void CCoverSubtitles::Show(SubtitleCues cues) {
  cues_ = std::move(cues);
  shown_.clear();
  broken_.clear();
  box_->Invalidate();
  Wake();
}

void CCoverSubtitles::Hide() {
  cues_ = {};
  shown_.clear();
  broken_.clear();
  cover_.KillTimer(kTimerNextCue);
  box_->Invalidate();
}

void CCoverSubtitles::Wake() {
  if (IsShowing()) cover_.RequestFrame();
}

void CCoverSubtitles::OnPlayStateChanged() {
  box_->Invalidate();
  Wake();
}

void CCoverSubtitles::OnFrame(nbase::Clock::time_point time) {
  // A frame can come before the timer is due, after a seek for instance. The old wait is then
  // wrong, and ScheduleNext sets a new one if the clock runs.
  cover_.KillTimer(kTimerNextCue);
  if (!IsShowing()) return;
  const PlayClock clock = model_.clock();
  const int position = clock.PositionAt(time);
  if (std::vector<std::size_t> showing = cues_.At(position); showing != shown_) {
    shown_ = std::move(showing);
    box_->Invalidate();
  }
  // A stopped clock moves only by a seek or a start, which wake this anew.
  if (clock.running()) ScheduleNext(position, clock);
}

void CCoverSubtitles::ScheduleNext(int position_ms, const PlayClock& clock) {
  const std::optional<int> next = cues_.NextChange(position_ms);
  if (!next) return;
  // The floor keeps a rate of zero from dividing and a tiny one from giving an endless wait.
  const double rate = std::max(clock.rate(), 0.1f);
  // Rounded up so that the timer does not aim before the change: 1000 ms of play at rate 3 make a
  // wait of 334 ms. The least wait is 1 ms.
  const auto wait = static_cast<long>(std::ceil((*next - position_ms) / rate));
  cover_.SetTimer(kTimerNextCue, std::chrono::milliseconds(std::max(wait, 1L)));
  // The pictures of a cue that is about to start are ready by then.
  const auto starting = std::ranges::find(cues_.cues(), *next, &SubtitleCue::start_ms);
  // No cue starts then, so the change is an end and needs no new picture. Of several cues with the
  // same start, the first is prepared here; the others are asked for when painted.
  if (starting == cues_.cues().end()) return;
  const SubtitlePlacement place = PlaceSubtitles(GetStage());
  for (const WString& line : LinesOf(starting - cues_.cues().begin(), place)) {
    ImageOf(line, place.font_size);
  }
}

SubtitleStage CCoverSubtitles::GetStage() const {
  const ui::Rect cover = ui::Rect::At({}, cover_.GetSize());
  if (state_.IsSmall()) {
    return {.video = cover,
            .controls_top =
                small_band_->IsShown() ? std::optional(small_band_->GetPos().top) : std::nullopt,
            .controls_gap = ui::GetClassFigure("subtitle_place", "smallcontrolsgap")};
  }
  // In the normal layout the title band and the bar lie above and below the picture; elsewhere
  // the picture takes the cover, beside the side panel when that is open.
  const ui::Insets around =
      state_.mode == DisplayMode::kNormal
          ? ui::Insets{0, cover_.GetCaptionRect().bottom, 0, bar_.GetFixedHeight()}
          : ui::Insets{0, 0, side_.GetWidth(), 0};
  return {.video = cover.Deflated(around),
          .controls_top = bar_.IsShown() ? std::optional(bar_.GetPos().top) : std::nullopt,
          .controls_gap = ui::GetClassFigure("subtitle_place", "controlsgap")};
}

// The result may be null or an empty picture, which Paint skips. The last callback invalidates the
// box, so that the line is painted once its picture is there.
const ui::TextImage* CCoverSubtitles::ImageOf(const WString& line, int font_size) {
  return images_.Get(
      {line, font_size},
      [&] {
        return ui::TextImageRequest{.text = line,
                                    .style = {.font_size = font_size,
                                              .bold = false,
                                              .color = ui::ParseColor("subtitle_text"),
                                              .outline_color = ui::ParseColor("subtitle_outline"),
                                              .outline_offset = std::max(1, font_size / 20)}};
      },
      [this] { box_->Invalidate(); });
}

void CCoverSubtitles::Paint(ui::Canvas& canvas) {
  // A pause for missing rights is neither state, so the text goes away then, though shown_ keeps
  // its cues.
  const bool on_show = state_.play() == PlayState::kPlaying || state_.play() == PlayState::kPaused;
  if (shown_.empty() || state_.loading || !on_show) return;
  const SubtitlePlacement place = PlaceSubtitles(GetStage());
  // The earliest cue lies lowest, and each later one above it.
  int bottom = place.bottom;
  for (const std::size_t index : shown_) {
    const std::vector<WString>& lines = LinesOf(index, place);
    // From the last line to the first, because bottom moves upwards; the cue still reads from top
    // to bottom.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
      const ui::TextImage* image = ImageOf(*line, place.font_size);
      if (!image || image->IsNull()) continue;
      const ui::Size size = image->size();
      bottom -= size.height;
      canvas.DrawTextImage({place.center_x - size.width / 2, bottom}, *image);
    }
  }
}

const std::vector<WString>& CCoverSubtitles::LinesOf(std::size_t cue,
                                                     const SubtitlePlacement& place) {
  // Font size and width are part of the key, so a resized picture gets lines broken anew. The
  // returned reference survives later insertions into the map, but not the clear in Show or Hide.
  const auto key = std::tuple(cue, place.font_size, place.max_width);
  if (const auto found = broken_.find(key); found != broken_.end()) return found->second;
  // The kit measures in the font that its text thread draws with.
  const std::string font = "system_" + std::to_string(place.font_size);
  const auto measure = [&font](WStringView text) { return ui::MeasureText(text, font).width; };
  std::vector<WString> lines;
  for (const WString& line : cues_.cues()[cue].lines) {
    std::ranges::move(BreakSubtitleLine(line, place.max_width, measure), std::back_inserter(lines));
  }
  return broken_.emplace(key, std::move(lines)).first->second;
}

std::vector<WString> CCoverSubtitles::GetShownLines() const {
  std::vector<WString> lines;
  // Backwards, because the first index in shown_ is drawn lowest. These are the cue's own lines,
  // before any breaking to the width.
  for (auto index = shown_.rbegin(); index != shown_.rend(); ++index) {
    const std::vector<WString>& cue = cues_.cues()[*index].lines;
    lines.insert(lines.end(), cue.begin(), cue.end());
  }
  return lines;
}
