#pragma once

#include <string>
#include <utility>

#include "QvClient/frame/danmaku/danmu_lanes.h"
#include "platform/kit/control.h"

class CDanmuRenderer;

// The danmaku window's lanes as a control. It paints from the renderer's pictures when there is
// one, and otherwise with the kit's own text drawing, which is slower and so gets two lanes only.
// UI thread only.
class CDanmuBox : public ui::Control {
 public:
  // How the kit's own painting draws an item.
  struct PlainLook {
    std::string font = "system_bold_24";
    ui::Color color = 0xFFFFFFFF;
    ui::Color outline_color = 0x45000000;
    int outline_width = 1;
  };

  // With the theme's spacing of the lanes.
  CDanmuBox();

  DanmuLanes& lanes() { return lanes_; }
  const DanmuLanes& lanes() const { return lanes_; }
  // Null for the kit's own painting. The renderer outlives the box.
  void SetRenderer(const CDanmuRenderer* renderer) { renderer_ = renderer; }
  void SetPlainLook(PlainLook look) { plain_ = std::move(look); }
  const PlainLook& plain_look() const { return plain_; }
  // The room an item takes when the kit paints it.
  std::optional<ui::Size> MeasurePlain(const DanmuDisplayItem& item) const;

  void SetPos(const ui::Rect& rect) override;

  // Around all that the items on screen are painted on; empty when there are none.
  ui::Rect GetPaintedBounds() const;

  // How long the painting since the last call took, in milliseconds.
  double TakePaintMs() { return std::exchange(paint_ms_, 0); }

 private:
  void PaintContent(ui::Canvas& canvas) override;
  // The lane's part that the kit's own painting gives an item, its bubble included.
  ui::Rect PlainRect(const DanmuDisplayItem& item) const;
  void PaintPlain(ui::Canvas& canvas, const DanmuDisplayItem& item) const;
  // Calls `function` with each item that PaintContent paints.
  template <typename Function>
  void ForEachPainted(Function function) const;

  DanmuLanes lanes_;
  const CDanmuRenderer* renderer_ = nullptr;
  PlainLook plain_;
  double paint_ms_ = 0;
};
