#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit/label.h"

class QPainter;
class QTextLayout;

namespace ui {

struct TextFormat {
  friend bool operator==(const TextFormat&, const TextFormat&) = default;

  std::string font = "system_14";
  bool single_line = true;
  bool ellipsis = true;
  bool whole_lines = true;
  int max_lines = 0;
  int line_height = 0;  // 0 for the font's.
};

// Shapes, breaks and draws a text, and remembers the results. GUI thread.
class TextBlock {
 public:
  TextBlock();
  TextBlock(WStringView text, TextFormat format);
  ~TextBlock();

  const WString& text() const { return text_; }
  const std::vector<TextSegment>& segments() const { return segments_; }
  const TextFormat& format() const { return format_; }
  // Each answers whether anything changed.
  bool SetText(WStringView text, const std::vector<TextSegment>& segments = {});
  bool SetFormat(const TextFormat& format);

  int GetLineHeight() const;
  // Without wrapping.
  int GetWidth() const;
  // Wrapped at `width`, within the line limit.
  Size Measure(int width) const;

  void Draw(QPainter& painter, const Rect& rect, Align horizontal, Align vertical, Color color);

 private:
  void Forget();
  int CountLinesThatFit(int height) const;
  void LayOutForDrawing(Size room);

  WString text_;
  std::vector<TextSegment> segments_;
  TextFormat format_;
  mutable std::optional<int> width_;
  mutable std::optional<std::pair<int, Size>> measured_;
  std::unique_ptr<QTextLayout> layout_;
  Size layout_room_;
};

// How far below the top of its line a text's baseline lies, so that Chinese letters are centred.
int BaselineOf(int font_size, int line_height);

}  // namespace ui
