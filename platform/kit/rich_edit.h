#pragma once

#include "platform/kit/widget_host.h"

namespace ui {

class Editor;
struct EditorStyle;

// A text field with input methods, selection and clipboard. On one line by default. Emits
// kTextChange, kReturn, kSetFocus and kKillFocus, and the mouse events of any control.
class RichEdit : public WidgetHost {
 public:
  RichEdit();
  ~RichEdit() override;

  WString GetText() const override;
  // Leaves the caret at the end.
  void SetText(WStringView text);
  // Shown while the field is empty.
  const WString& GetPromptText() const;
  void SetPromptText(WStringView text);
  bool IsReadOnly() const;
  void SetReadOnly(bool read_only);
  // The most 16-bit units that the user can enter; 0 for no limit.
  void SetMaxLength(int length);
  const std::string& GetFont() const;

  void SetAttribute(std::string_view name, std::string_view value) override;
  int GetContentHeight(int width) const override;

 protected:
  Rect GetWidgetRect() const override { return GetPos().Deflated(text_padding_); }
  bool WantsWheel() const override;
  // The "selected" look is that of the field while it has the focus.
  bool HasSelectedLook() const override { return IsFocused(); }

 private:
  void CreateEditor(bool multi_line);
  void OnTextChanged();

  std::unique_ptr<EditorStyle> style_;
  Editor* editor_ = nullptr;  // The hosted widget.
  WString text_;
  Insets text_padding_;
};

}  // namespace ui
