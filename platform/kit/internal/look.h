#pragma once

#include "platform/kit/control.h"
#include "platform/kit/internal/image.h"

namespace ui {

// A control's colours and pictures, by layer and state. Most controls have few, or none.
class Look {
 public:
  enum Layer {
    kBackground,
    kFill,
    kVeil,
    kBorder,
    kText,
    kIcon,
    kBackImage,
    kStateImage,
    kForeImage,
    kCoverImage,
  };

  explicit Look(Control& owner) : owner_(owner) {}

  bool SetAttribute(std::string_view name, std::string_view value);

  // A colour or an image text, as the layer demands; empty takes it away.
  void Set(Layer layer, State state, std::string_view text);
  // As it was set for exactly this state.
  std::string Get(Layer layer, State state = State::kNormal) const;
  void SetRadius(int radius);

  // With the fallback to other states.
  std::optional<Color> FindColor(Layer layer, State state = State::kNormal) const;
  bool IsEmpty() const { return entries_.empty(); }
  bool ReactsToPointer() const;
  bool IsOpaque() const;

  void PaintBack(Canvas& canvas, State state);
  void PaintFore(Canvas& canvas, State state) { PaintImage(canvas, kForeImage, state); }
  void PaintCover(Canvas& canvas, State state);

 private:
  struct Entry {
    Layer layer;
    State state;
    std::string color_text;
    Color color = 0;
    std::unique_ptr<Image> image;
  };

  const Entry* FindExactly(Layer layer, State state) const;
  const Entry* Find(Layer layer, State state) const;
  bool Store(Layer layer, State state, std::string_view text);
  int GetRadius() const;
  void PaintImage(Canvas& canvas, Layer layer, State state);

  Control& owner_;
  std::vector<Entry> entries_;
  int radius_ = 0;
  int border_size_ = 1;
  bool circle_ = false;
};

}  // namespace ui
