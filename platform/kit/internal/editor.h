#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"
#include "platform/kit/theme.h"

class QWidget;

namespace ui {

struct EditorStyle {
  std::string font = "system_14";
  WString prompt;
  Color text_color = 0xD9FFFFFF;
  Color prompt_color = 0x59FFFFFF;
  Align align = Align::kStart;
  int max_length = 0;
  bool multi_line = false;
  bool reports_return = false;  // A single line always does.
  bool read_only = false;
  bool digits_only = false;
};

// What the single-line and the multi-line edit widget have in common.
class Editor {
 public:
  // The widget is the editor; `editor` is set to that side of it.
  static std::unique_ptr<QWidget> Create(bool multi_line, Editor*& editor);

  virtual void ApplyStyle(const EditorStyle& style) = 0;
  virtual WString GetContent() const = 0;
  virtual void SetContent(WStringView text) = 0;
  virtual bool CanScroll() const = 0;

  std::function<void()> on_change;
  std::function<void()> on_return;

 protected:
  ~Editor() = default;
};

}  // namespace ui
