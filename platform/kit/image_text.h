#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"

namespace ui {

// Names a picture and how to draw it: a bare path, or "file='...'" with the options that
// docs/platform.md lists. Empty for no picture. Converts from narrow and wide text alike.
class ImageText {
 public:
  ImageText() = default;
  ImageText(const char* text) : text_(text) {}
  ImageText(std::string text) : text_(std::move(text)) {}
  ImageText(std::string_view text) : text_(text) {}
  ImageText(const char16_t* text) : text_(nbase::WideToUtf8(text)) {}
  ImageText(const WString& text) : text_(nbase::WideToUtf8(text)) {}

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

struct ImageOptions {
  // Where in the control to draw.
  std::optional<Rect> dest;
  // The part to draw, in the picture's pixels.
  std::optional<Rect> source;
  // Edges that keep their size while the middle stretches.
  std::optional<Insets> corner;
  // Keeps the picture's shape, and cuts off what sticks out on either side.
  bool cover = false;
  // False keeps the pixels of an enlarged picture sharp.
  bool smooth = true;
  // Draws the picture's silhouette in this colour.
  std::string color;
};

// The one way to put a path into an image text: whatever the path holds, it stays a path.
std::string MakeImageText(const ImageText& path, const ImageOptions& options);

// In the picture's pixels, from its header alone. Empty when it cannot be read. GUI thread.
Size GetImageSize(const ImageText& path);

}  // namespace ui
