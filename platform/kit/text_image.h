#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"
#include "platform/kit/image_text.h"
#include "platform/kit/theme.h"

class QImage;

namespace ui {

// A line of text drawn once into a picture, for what moves it every frame: painting it is a plain
// copy. A value that any thread may hold; empty when nothing could be drawn.
class TextImage {
 public:
  TextImage() = default;

  bool IsNull() const { return !image_; }
  // In logical pixels.
  Size size() const { return size_; }
  // The pixels that it holds, for a cache that counts them.
  std::int64_t bytes() const;

 private:
  friend class Canvas;
  friend class TextImageMaker;

  std::shared_ptr<const QImage> image_;
  Size size_;
};

struct TextImageStyle {
  friend bool operator==(const TextImageStyle&, const TextImageStyle&) = default;

  int font_size = 24;  // Pixels.
  bool bold = true;
  Color color = 0xFFFFFFFF;
  // Drawn behind the letters at the four diagonal offsets of `outline_offset` pixels; none for 0.
  Color outline_color = 0;
  int outline_offset = 0;
};

// A picture stretched behind the text, such as a speech bubble.
struct TextBackdrop {
  friend bool operator==(const TextBackdrop&, const TextBackdrop&) = default;

  ImageText picture;  // A theme name or an absolute path.
  Insets corner;      // Edges of the picture that keep their size.
  int left = 0;       // Room beside the text.
  int right = 0;
  int height = 0;  // The text is centred in it; 0 for the text's own height.
};

// One text to draw, with everything that decides its look.
struct TextImageRequest {
  WString text;
  TextImageStyle style;
  std::optional<TextBackdrop> backdrop;
};

// Draws on the kit's own thread and hands the picture to `done` on the GUI thread, in the order
// asked. `done` is dropped unrun when the kit ends first. GUI thread.
void RasterizeTextLater(TextImageRequest request, std::function<void(TextImage)> done);

// The same at once. GUI thread.
TextImage RasterizeText(const TextImageRequest& request);

}  // namespace ui
