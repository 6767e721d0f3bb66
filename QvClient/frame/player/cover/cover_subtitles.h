#pragma once

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "QvClient/frame/player/cover/cover_state.h"
#include "QvClient/playback/play_clock.h"
#include "QvClient/playback/subtitle_cues.h"
#include "platform/kit/control.h"
#include "platform/kit/text_image_cache.h"
#include "platform/kit/window.h"

class CCoverSideArea;
class CPlayModel;

// Where the subtitles may go, in the cover's logical pixels.
struct SubtitleStage {
  ui::Rect video;  // The picture's area.
  // The top of the controls along the bottom, while they show, and the room kept above it.
  std::optional<int> controls_top;
  int controls_gap = 0;
};

struct SubtitlePlacement {
  friend bool operator==(const SubtitlePlacement&, const SubtitlePlacement&) = default;

  int font_size = 0;
  int center_x = 0;
  int bottom = 0;     // Of the lowest line.
  int max_width = 0;  // A longer line is broken.
};

// The text stands clear of the controls while they show, and near the foot of the picture while
// they are away. Its size follows the picture's height, so that a small window is not filled
// with text and a large screen gets text that can be read from a distance.
SubtitlePlacement PlaceSubtitles(const SubtitleStage& stage);

// Breaks a line into lines no wider than `width` by `measure`: after a space where there is one,
// else between two characters. A single character wider than that stands alone.
std::vector<WString> BreakSubtitleLine(WStringView line, int width,
                                       const std::function<int(WStringView)>& measure);

// Paints what its owner gives it, over the whole cover. The pointer passes through it.
class CSubtitleBox : public ui::Control {
 public:
  void SetPainter(std::function<void(ui::Canvas&)> painter) { painter_ = std::move(painter); }

 private:
  void PaintContent(ui::Canvas& canvas) override {
    if (painter_) painter_(canvas);
  }

  std::function<void(ui::Canvas&)> painter_;
};

// Draws the subtitle file that the user chose on the cover, along the play clock: each cue from its
// start to its end, standing while the play does and keeping pace with its speed. It asks for a
// frame only when what shows may change: at the next cue's start or end, and after a seek, a change
// of speed or of the play's state. The text pictures are drawn on the kit's text thread and kept.
// UI thread only.
class CCoverSubtitles {
 public:
  static constexpr int kLeastFootRoom = 12;
  static constexpr int kSmallestFont = 14;
  static constexpr int kLargestFont = 60;
  static constexpr std::int64_t kCacheBytes = 8 << 20;

  CCoverSubtitles(ui::Window& cover, const CoverState& state, const ui::Control& bar,
                  const CCoverSideArea& side, const CPlayModel& model)
      : cover_(cover), state_(state), bar_(bar), side_(side), model_(model) {}

  // False when the skin lacks a control.
  bool Bind();

  // Draws these cues from now on, in place of any before.
  void Show(SubtitleCues cues);
  void Hide();
  bool IsShowing() const { return !cues_.empty(); }

  // The play was sought or changed its speed, or a cue may begin or end: looks again at the next
  // frame.
  void Wake();
  // The text shows while the picture does: playing, or paused by the user.
  void OnPlayStateChanged();
  void OnFrame(nbase::Clock::time_point time);

  SubtitleStage GetStage() const;

  // What a test looks at: the lines of the cues at the clock's position, from the top, and
  // whether a look is due.
  std::vector<WString> GetShownLines() const;
  bool HasPendingWake() const { return cover_.HasTimer(kTimerNextCue); }

 private:
  using ImageKey = std::pair<WString, int>;

  void Paint(ui::Canvas& canvas);
  // The cue's lines as they are drawn, broken to the width.
  const std::vector<WString>& LinesOf(std::size_t cue, const SubtitlePlacement& place);
  const ui::TextImage* ImageOf(const WString& line, int font_size);
  void ScheduleNext(int position_ms, const PlayClock& clock);

  ui::Window& cover_;
  const CoverState& state_;
  const ui::Control& bar_;
  const CCoverSideArea& side_;
  const CPlayModel& model_;
  CSubtitleBox* box_ = nullptr;
  ui::Control* small_band_ = nullptr;

  SubtitleCues cues_;
  std::vector<std::size_t> shown_;
  std::map<std::tuple<std::size_t, int, int>, std::vector<WString>> broken_;  // Cue, font, width.
  ui::TextImageCache<ImageKey> images_{kCacheBytes};
};
