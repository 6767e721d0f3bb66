/*
 * Places a list's scroll bar, paints its thumb, and turns presses and drags into scroll positions.
 * The thumb is worked out anew from the list each time; the grip alone is carried from a press to
 * the moves that follow.
 */
#include "platform/kit/internal/scroll_bar.h"

#include "platform/kit/canvas.h"

namespace ui {
namespace {

constexpr int kBreadth = 10;
constexpr int kInset = 2;
constexpr int kRestingThumb = 4;
constexpr int kHotThumb = 6;
constexpr int kShortestThumb = 32;
constexpr Color kRestingColor = 0x38FFFFFF;
constexpr Color kHotColor = 0x73FFFFFF;

}  // namespace

void ScrollBar::Place() {
  const Rect& list = list_.GetPos();
  if (Along(list_.GetScrollRange()) == 0) {
    // Nothing to scroll: the empty rectangle also stops PaintContent.
    SetPos({});
  } else if (IsHorizontal()) {
    SetPos({list.left + kInset, list.bottom - kBreadth, list.right - kInset, list.bottom});
  } else {
    SetPos({list.right - kBreadth, list.top + kInset, list.right, list.bottom - kInset});
  }
}

ScrollBar::Thumb ScrollBar::GetThumb() const {
  const std::int64_t track = std::max(1, Along({GetWidth(), GetHeight()}));
  const int range = std::max(1, Along(list_.GetScrollRange()));
  // A track of 200 and a range of 600 give 200 * 200 / 800 = 50. Long lists stop at
  // kShortestThumb, and a track shorter than that is filled by the thumb.
  const int length =
      std::min(track, std::max<std::int64_t>(kShortestThumb, track * track / (track + range)));
  const int travel = track - length;
  return {static_cast<int>(std::int64_t{travel} * Along(list_.GetScrollPos()) / range), length,
          travel};
}

void ScrollBar::PaintContent(Canvas& canvas) {
  const bool active = IsHot() || IsPushed();
  if (GetPos().IsEmpty() || (auto_hide_ && !active && !list_.IsHot())) return;
  const Thumb thumb = GetThumb();
  const int breadth = active ? kHotThumb : kRestingThumb;
  // Keeps the far gap at kInset, so a hot thumb grows inwards: it starts at 2 instead of 4.
  const int across = kBreadth - kInset - breadth;
  const Rect rect = IsHorizontal() ? Rect::At({thumb.start, across}, {thumb.length, breadth})
                                   : Rect::At({across, thumb.start}, {breadth, thumb.length});
  canvas.FillRect(rect.Moved(GetPos().TopLeft()), active ? kHotColor : kRestingColor, breadth);
}

void ScrollBar::HandleEvent(EventType type, Point point) {
  if (!IsPushed() || (type != EventType::kButtonDown && type != EventType::kMouseMove)) return;
  const Thumb thumb = GetThumb();
  const int at = Along(point - GetPos().TopLeft());
  if (type == EventType::kButtonDown) {
    grip_ = at - thumb.start;
    // A press on the thumb only notes the grip. Beside it, the thumb is gripped by its middle and
    // the list scrolls at once.
    if (grip_ >= 0 && grip_ < thumb.length) return;
    grip_ = thumb.length / 2;
  }
  // The reverse of GetThumb: with a travel of 150 and a range of 600, a thumb start of 75 means
  // position 300. The travel is 0 when the thumb fills the track.
  const int position =
      std::int64_t{at - grip_} * Along(list_.GetScrollRange()) / std::max(1, thumb.travel);
  list_.SetScrollPos({position, position});
}

}  // namespace ui
