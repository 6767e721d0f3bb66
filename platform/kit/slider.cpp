#include "platform/kit/slider.h"

#include <cmath>

#include "platform/kit/canvas.h"
#include "platform/kit/internal/attributes.h"
#include "platform/kit/message.h"

namespace ui {
namespace {

constexpr int kSliderTrackSize = 4;
// How much smaller the thumb is, on each side, while the pointer is elsewhere.
constexpr Insets kRestingThumbInset{1, 1, 1, 1};

}  // namespace

Progress::Progress() : track_color_(ParseColor("white20")), fill_color_(ParseColor("accent")) {}

void Progress::SetValue(double value) {
  const Point before = GetValuePoint();
  value_ = std::isnan(value) ? min_ : std::max<double>(min_, std::min<double>(value, max_));
  if (GetValuePoint() != before) Invalidate();
}

void Progress::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  Progress::SetValue(value_);
  Invalidate();
}

void Progress::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Progress> kAttributes[] = {
      {"min", [](auto& p, auto v) { p.SetRange(ParseInt(v), p.max_); }},
      {"max", [](auto& p, auto v) { p.SetRange(p.min_, ParseInt(v)); }},
      {"value", [](auto& p, auto v) { p.SetValue(ParseInt(v)); }},
      {"vertical", [](auto& p, auto v) { p.vertical_ = ParseBool(v); }},
      {"tracksize", [](auto& p, auto v) { p.track_size_ = ParseInt(v); }},
      {"trackcolor", [](auto& p, auto v) { p.track_color_ = ParseColor(v); }},
      {"progresscolor", [](auto& p, auto v) { p.fill_color_ = ParseColor(v); }},
  };
  if (ApplyAttribute(kAttributes, *this, name, value)) {
    Invalidate();
  } else {
    Control::SetAttribute(name, value);
  }
}

Rect Progress::GetTrackRect() const {
  if (track_size_ <= 0) return GetPos();
  const Size size = vertical_ ? Size{track_size_, GetHeight()} : Size{GetWidth(), track_size_};
  return AlignedRect(GetPos(), size, Align::kCenter, Align::kCenter);
}

Point Progress::GetValuePoint() const {
  const Rect track = GetTrackRect();
  const double share = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
  const int filled = std::lround(share * (vertical_ ? track.Height() : track.Width()));
  return vertical_ ? Point{track.Center().x, track.bottom - filled}
                   : Point{track.left + filled, track.Center().y};
}

void Progress::PaintContent(Canvas& canvas) {
  Rect track = GetTrackRect();
  const int radius = std::min(track.Width(), track.Height());
  canvas.FillRect(track, track_color_, radius);
  if (vertical_) {
    track.top = GetValuePoint().y;
  } else {
    track.right = GetValuePoint().x;
  }
  canvas.FillRect(track, fill_color_, radius);
}

Slider::Slider() {
  SetCursor(Cursor::kHand);
  Progress::SetAttribute("tracksize", std::to_string(kSliderTrackSize));
}

void Slider::SetValue(double value) {
  if (!IsDragging()) Progress::SetValue(value);
}

void Slider::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Slider> kAttributes[] = {
      {"step", [](auto& s, auto v) { s.step_ = ParseInt(v); }},
      {"thumbsize", [](auto& s, auto v) { s.thumb_size_ = ParseInt(v); }},
      {"thumbcolor", [](auto& s, auto v) { s.thumb_color_ = ParseColor(v); }},
  };
  if (!ApplyAttribute(kAttributes, *this, name, value)) Progress::SetAttribute(name, value);
}

Rect Slider::GetTrackRect() const {
  const int half = thumb_size_ / 2;
  return Progress::GetTrackRect().Deflated(IsVertical() ? Insets{0, half, 0, half}
                                                        : Insets{half, 0, half, 0});
}

void Slider::PaintContent(Canvas& canvas) {
  Progress::PaintContent(canvas);
  const Rect thumb = Rect::At(GetValuePoint() - Point{thumb_size_ / 2, thumb_size_ / 2},
                              {thumb_size_, thumb_size_});
  canvas.FillRect(IsHot() || IsPushed() ? thumb : thumb.Deflated(kRestingThumbInset), thumb_color_,
                  thumb_size_);
}

void Slider::MoveThumbTo(Point point) {
  const Rect track = GetTrackRect();
  const double share = IsVertical() ? 1.0 * (track.bottom - point.y) / std::max(1, track.Height())
                                    : 1.0 * (point.x - track.left) / std::max(1, track.Width());
  const double offset = share * (GetMaxValue() - GetMinValue());
  Progress::SetValue(GetMinValue() + (step_ > 0 ? std::round(offset / step_) * step_ : offset));
}

void Slider::HandleEvent(EventType type, Point point) {
  const bool ends = type == EventType::kButtonUp;
  const bool drags = type == EventType::kMouseMove && IsDragging();
  if (ends || drags || type == EventType::kButtonDown) MoveThumbTo(point);
  const nbase::WeakPtr<Control> self(this);
  Progress::HandleEvent(type, point);
  if (self && (ends || drags)) Emit(EventType::kValueChange);
}

bool Slider::HandleWheel(Point delta) {
  wheel_rest_ += delta.y;
  const int notches = wheel_rest_ / kWheelNotch;
  wheel_rest_ %= kWheelNotch;
  if (notches == 0) return true;
  SetValue(GetValue() + notches * std::max(step_, 1));
  Emit(EventType::kValueChange);
  return true;
}

}  // namespace ui
