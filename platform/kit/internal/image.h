#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/kit/geometry.h"
#include "platform/kit/theme.h"

namespace ui {

class Canvas;
class Control;

// A picture that a control shows. The pixels belong to the cache, so an image that is out of view
// costs none. GUI thread.
class Image {
 public:
  // `owner` is repainted when a picture arrives or moves on. Without one, pictures are decoded on
  // the spot and stand still.
  explicit Image(Control* owner);
  ~Image();

  const std::string& text() const { return text_; }
  // False when both the text and its file are as before.
  bool Set(const std::string& text);

  // `radius` rounds a picture that fills `rect`; `tint` overrides the text's colour.
  void Draw(Canvas& canvas, const Rect& rect, int radius = 0, std::optional<Color> tint = {});

 private:
  class Picture;

  std::string text_;
  std::unique_ptr<Picture> picture_;
};

}  // namespace ui
