#include "platform/kit/label.h"

#include "platform/kit/canvas.h"
#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/box_layout.h"
#include "platform/kit/internal/look.h"
#include "platform/kit/internal/text_block.h"

namespace ui {
namespace {

constexpr Color kDefaultTextColor = 0xD9FFFFFF;

constexpr Attribute<TextFormat> kFormatAttributes[] = {
    {"font", [](auto& f, auto v) { f.font = v; }},
    {"singleline", [](auto& f, auto v) { f.single_line = ParseBool(v); }},
    {"endellipsis", [](auto& f, auto v) { f.ellipsis = ParseBool(v); }},
    {"linelimit", [](auto& f, auto v) { f.whole_lines = ParseBool(v); }},
    {"maxlines", [](auto& f, auto v) { f.max_lines = ParseInt(v); }},
    {"lineheight", [](auto& f, auto v) { f.line_height = ParseInt(v); }},
};

// Words may be run together, as in "leftvcenter". A lone "center" centres both ways.
void SetAlignWords(Label& label, std::string_view words) {
  const auto has = [words](std::string_view word) { return words.find(word) != words.npos; };
  const auto center = words.find("center");
  const bool centered = center != words.npos && (center == 0 || words[center - 1] != 'v');
  label.SetTextAlignment(has("right")               ? Align::kEnd
                         : centered && !has("left") ? Align::kCenter
                                                    : Align::kStart,
                         has("top")      ? Align::kStart
                         : has("bottom") ? Align::kEnd
                                         : Align::kCenter);
}

}  // namespace

Label::Label() : text_(std::make_unique<TextBlock>()) {
  SetFixedSize({kAuto, kAuto});
}

Label::~Label() = default;

WString Label::GetText() const {
  return text_->text();
}

void Label::SetText(WStringView text) {
  if (text_->SetText(text)) OnContentChanged();
}

void Label::SetTextSegments(const std::vector<TextSegment>& segments) {
  WString text;
  for (const TextSegment& segment : segments) text += segment.text;
  if (text_->SetText(text, segments)) OnContentChanged();
}

const std::vector<TextSegment>& Label::GetTextSegments() const {
  return text_->segments();
}

const std::string& Label::GetFont() const {
  return text_->format().font;
}

void Label::SetFont(std::string_view font) {
  Label::SetAttribute("font", font);
}

void Label::SetSingleLine(bool single_line) {
  Label::SetAttribute("singleline", single_line ? "true" : "false");
}

void Label::SetMaxLines(int lines) {
  Label::SetAttribute("maxlines", std::to_string(lines));
}

std::string Label::GetStateTextColor(State state) const {
  return look().Get(Look::kText, state);
}

void Label::SetStateTextColor(State state, std::string_view color) {
  look().Set(Look::kText, state, color);
}

void Label::SetTextAlignment(Align horizontal, Align vertical) {
  text_halign_ = horizontal;
  text_valign_ = vertical;
  Invalidate();
}

void Label::SetIcon(std::string_view name) {
  if (name == icon_name_) return;
  icon_name_ = name;
  icon_ = name.empty() ? nullptr : std::make_unique<Image>(this);
  if (icon_) icon_->Set("icons/" + icon_name_ + ".svg");
  OnContentChanged();
}

void Label::OnContentChanged() {
  // Where nothing measures the label, other text takes the same place, and the rest of the window
  // stays as it is. A stretching label may still be what an "auto" box around it is measured by.
  const bool keeps_height = text_->format().single_line || !BoxLayout::ReadsContentHeight(*this);
  if (keeps_height && !BoxLayout::ReadsContentWidth(*this)) {
    Invalidate();
  } else {
    RequestLayout();
  }
}

void Label::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<Label> kAttributes[] = {
      {"text", [](auto& l, auto v) { l.SetText(nbase::Utf8ToWide(v)); }},
      {"align", SetAlignWords},
      {"textpadding", [](auto& l, auto v) { l.SetTextPadding(ParseInsets(v)); }},
      {"icon", [](auto& l, auto v) { l.SetIcon(v); }},
      {"iconsize", [](auto& l, auto v) { l.SetForLayout(l.icon_size_, ParseInt(v)); }},
      {"icongap", [](auto& l, auto v) { l.SetForLayout(l.icon_gap_, ParseInt(v)); }},
      {"iconside",
       [](auto& l, auto v) {
         using enum IconSide;
         l.SetForLayout(l.icon_side_, ParseChoice<IconSide>(
                                          v, {{"left", kLeft}, {"right", kRight}, {"top", kTop}}));
       }},
  };
  if (ApplyAttribute(kAttributes, *this, name, value)) return;
  if (TextFormat format = text_->format();
      !ApplyAttribute(kFormatAttributes, format, name, value)) {
    Control::SetAttribute(name, value);
  } else if (text_->SetFormat(format)) {
    RequestLayout();
  }
}

Size Label::IconRoom() const {
  if (!icon_) return {};
  const int room = icon_size_ + (text_->text().empty() ? 0 : icon_gap_);
  return icon_side_ == IconSide::kTop ? Size{0, room} : Size{room, 0};
}

int Label::GetContentWidth() const {
  return std::max(text_->GetWidth() + IconRoom().width, icon_ ? icon_size_ : 0) +
         text_padding_.Horizontal();
}

int Label::GetContentHeight(int width) const {
  if (icon_ && text_->text().empty()) return icon_size_ + text_padding_.Vertical();
  const int text_height =
      text_->format().single_line
          ? text_->GetLineHeight()
          : text_->Measure(width - text_padding_.Horizontal() - IconRoom().width).height;
  return std::max(text_height + IconRoom().height, icon_ ? icon_size_ : 0) +
         text_padding_.Vertical();
}

void Label::PaintContent(Canvas& canvas) {
  const Color color = look().FindColor(Look::kText, GetState()).value_or(kDefaultTextColor);
  const Align valign =
      text_valign_.value_or(text_->format().single_line ? Align::kCenter : Align::kStart);
  Rect area = GetPos().Deflated(text_padding_);
  if (icon_) {
    // The icon and the text are aligned as one.
    const Size content{
        std::min(GetContentWidth(), GetWidth()) - text_padding_.Horizontal(),
        std::min(GetContentHeight(GetWidth()), GetHeight()) - text_padding_.Vertical()};
    area = AlignedRect(area, content, text_halign_, valign);
    PaintIcon(canvas, area, color);
    const Size room = IconRoom();
    area = area.Deflated(icon_side_ == IconSide::kRight ? Insets{.right = room.width}
                                                        : Insets{room.width, room.height});
  }
  text_->Draw(canvas.painter(), area, text_halign_, valign, color);
}

void Label::PaintIcon(Canvas& canvas, const Rect& content, Color text_color) {
  const bool on_top = icon_side_ == IconSide::kTop;
  const Align side = icon_side_ == IconSide::kLeft ? Align::kStart : Align::kEnd;
  const Rect rect = AlignedRect(content, {icon_size_, icon_size_}, on_top ? Align::kCenter : side,
                                on_top ? Align::kStart : Align::kCenter);
  icon_->Draw(canvas, rect, 0, look().FindColor(Look::kIcon, GetState()).value_or(text_color));
}

}  // namespace ui
