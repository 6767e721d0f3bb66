#pragma once

#include "platform/kit/control.h"
#include "platform/kit/theme.h"

namespace ui {

class Image;
class TextBlock;

struct TextSegment {
  WString text;
  Color color = 0;  // 0 for the label's own.

  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// Text, an icon, or both side by side. By default as large as its content, on one line, and cut
// with an ellipsis where it does not fit.
class Label : public Control {
 public:
  Label();
  ~Label() override;

  WString GetText() const override;
  void SetText(WStringView text);
  // Sets the text from stretches of different colours.
  void SetTextSegments(const std::vector<TextSegment>& segments);
  const std::vector<TextSegment>& GetTextSegments() const;

  const std::string& GetFont() const;
  void SetFont(std::string_view font);
  std::string GetStateTextColor(State state) const;
  void SetStateTextColor(State state, std::string_view color);
  const Insets& GetTextPadding() const { return text_padding_; }
  void SetTextPadding(const Insets& padding) { SetForLayout(text_padding_, padding); }
  void SetTextAlignment(Align horizontal, Align vertical);
  void SetSingleLine(bool single_line);
  // The most lines that wrapped text takes; 0 for no limit.
  void SetMaxLines(int lines);
  // Names a drawing of the theme's icons/ folder, such as "play"; it takes the text's colour.
  void SetIcon(std::string_view name);
  const std::string& GetIcon() const { return icon_name_; }

  void SetAttribute(std::string_view name, std::string_view value) override;
  int GetContentWidth() const override;
  int GetContentHeight(int width) const override;

 protected:
  void PaintContent(Canvas& canvas) override;

 private:
  enum class IconSide { kLeft, kRight, kTop };

  void OnContentChanged();
  // The room that the icon and its gap take from the text.
  Size IconRoom() const;
  void PaintIcon(Canvas& canvas, const Rect& content, Color text_color);

  std::unique_ptr<TextBlock> text_;
  Insets text_padding_;
  Align text_halign_ = Align::kStart;
  std::optional<Align> text_valign_;
  std::string icon_name_;
  std::unique_ptr<Image> icon_;
  int icon_size_ = 16;
  int icon_gap_ = 6;
  IconSide icon_side_ = IconSide::kLeft;
};

}  // namespace ui
