#include "platform/kit/rich_edit.h"

#include <QWidget>

#include "platform/kit/internal/attributes.h"
#include "platform/kit/internal/editor.h"
#include "platform/kit/text_metrics.h"

namespace ui {
namespace {

constexpr Attribute<EditorStyle> kStyleAttributes[] = {
    {"font", [](auto& s, auto v) { s.font = v; }},
    {"normaltextcolor", [](auto& s, auto v) { s.text_color = ParseColor(v); }},
    {"promptcolor", [](auto& s, auto v) { s.prompt_color = ParseColor(v); }},
    {"prompttext", [](auto& s, auto v) { s.prompt = nbase::Utf8ToWide(v); }},
    {"align", [](auto& s, auto v) { s.align = ParseAlign(v); }},
    {"maxchar", [](auto& s, auto v) { s.max_length = ParseInt(v); }},
    {"multiline", [](auto& s, auto v) { s.multi_line = ParseBool(v); }},
    {"wantreturn", [](auto& s, auto v) { s.reports_return = ParseBool(v); }},
    {"readonly", [](auto& s, auto v) { s.read_only = ParseBool(v); }},
    {"number", [](auto& s, auto v) { s.digits_only = ParseBool(v); }},
};

void Disconnect(Editor* editor) {
  if (editor) editor->on_change = editor->on_return = nullptr;
}

}  // namespace

RichEdit::RichEdit() : style_(std::make_unique<EditorStyle>()) {
  SetCursor(Cursor::kText);
  CreateEditor(false);
}

RichEdit::~RichEdit() {
  Disconnect(editor_);
}

void RichEdit::CreateEditor(bool multi_line) {
  Disconnect(editor_);
  SetWidget(Editor::Create(multi_line, editor_));
  editor_->ApplyStyle(*style_);
  editor_->SetContent(text_);
  editor_->on_change = [this] { OnTextChanged(); };
  editor_->on_return = [this] { Emit(EventType::kReturn); };
}

WString RichEdit::GetText() const {
  return text_;
}

void RichEdit::SetText(WStringView text) {
  if (text == text_) return;
  {
    const QSignalBlocker quiet(GetWidget());
    editor_->SetContent(text);
  }
  OnTextChanged();
}

void RichEdit::OnTextChanged() {
  WString text = editor_->GetContent();
  if (text == text_) return;
  text_ = std::move(text);
  if (style_->multi_line && GetFixedHeight() == kAuto) RequestLayout();
  Emit(EventType::kTextChange);
}

const WString& RichEdit::GetPromptText() const {
  return style_->prompt;
}

void RichEdit::SetPromptText(WStringView text) {
  style_->prompt = text;
  editor_->ApplyStyle(*style_);
}

bool RichEdit::IsReadOnly() const {
  return style_->read_only;
}

void RichEdit::SetReadOnly(bool read_only) {
  style_->read_only = read_only;
  editor_->ApplyStyle(*style_);
}

void RichEdit::SetMaxLength(int length) {
  style_->max_length = length;
  editor_->ApplyStyle(*style_);
}

const std::string& RichEdit::GetFont() const {
  return style_->font;
}

void RichEdit::SetAttribute(std::string_view name, std::string_view value) {
  static constexpr Attribute<RichEdit> kAttributes[] = {
      {"text", [](auto& e, auto v) { e.SetText(nbase::Utf8ToWide(v)); }},
      {"textpadding", [](auto& e, auto v) { e.SetForLayout(e.text_padding_, ParseInsets(v)); }},
  };
  if (ApplyAttribute(kAttributes, *this, name, value)) return;
  const bool was_multi_line = style_->multi_line;
  if (!ApplyAttribute(kStyleAttributes, *style_, name, value)) {
    WidgetHost::SetAttribute(name, value);
  } else if (style_->multi_line != was_multi_line) {
    CreateEditor(style_->multi_line);
  } else {
    editor_->ApplyStyle(*style_);
  }
}

int RichEdit::GetContentHeight(int width) const {
  const int height =
      style_->multi_line
          ? MeasureText(text_, style_->font, width - text_padding_.Horizontal()).height
          : GetLineHeight(style_->font);
  // The widget spaces its lines as the font asks, a little wider than labels do.
  const int lines = height / GetLineHeight(style_->font);
  return lines * (GetWidget()->fontMetrics().height() + 1) + text_padding_.Vertical();
}

bool RichEdit::WantsWheel() const {
  return editor_->CanScroll();
}

}  // namespace ui
