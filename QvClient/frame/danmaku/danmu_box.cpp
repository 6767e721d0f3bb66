/*
 * Paints the items that DanmuLanes has placed, either through the renderer or with the kit's text
 * drawing. SetPos passes the control's rectangle to the lanes, whose right edge is where items
 * enter. GetPaintedBounds and PaintContent walk the items through the same ForEachPainted, so the
 * bounds cover just the items that get painted.
 */
#include "QvClient/frame/danmaku/danmu_box.h"

#include <algorithm>

#include "QvClient/frame/danmaku/danmu_renderer.h"
#include "platform/base/message_loop.h"
#include "platform/kit/canvas.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

// Beside the text, inside the item's rectangle.
constexpr ui::Insets kItemInsets{16, 0, 16, 4};

DanmuLanes::Spacing ThemeSpacing() {
  const auto figure = [](std::string_view name) { return ui::GetClassFigure("danmu_lanes", name); };
  return {.gap = figure("gap"),
          .entry_room = figure("entryroom"),
          .exit_room = figure("exitroom"),
          .reserved_height = figure("reservedheight"),
          .lane_spacing = figure("lanespacing")};
}

}  // namespace

CDanmuBox::CDanmuBox() : lanes_(ThemeSpacing()) {}

void CDanmuBox::SetPos(const ui::Rect& rect) {
  Control::SetPos(rect);
  lanes_.SetBoxRect(rect);
}

// Measures the text alone; PlainRect adds the insets at its sides.
std::optional<ui::Size> CDanmuBox::MeasurePlain(const DanmuDisplayItem& item) const {
  return ui::MeasureText(item.text, plain_.font);
}

template <typename Function>
void CDanmuBox::ForEachPainted(Function function) const {
  const auto& lanes = lanes_.lanes();
  // The lanes held can outnumber the lanes in use, because DanmuLanes keeps its lanes when the
  // count goes down.
  const int usable = std::min<int>(lanes_.lane_count(), static_cast<int>(lanes.size()));
  for (int index = 0; index < usable; ++index) {
    for (const DanmuDisplayItem& item : lanes[index]) {
      // An item waits behind its predecessor beyond the right edge until there is room.
      if (!item.IsPlaced() || item.x > lanes_.box().right || IsBlankDanmu(item.text)) continue;
      function(item);
    }
  }
}

ui::Rect CDanmuBox::GetPaintedBounds() const {
  ui::Rect all;
  ForEachPainted([&](const DanmuDisplayItem& item) {
    if (renderer_) {
      all = all.United(renderer_->ItemBounds(item, lanes_.ItemRect(item)));
      return;
    }
    // The bubble, and the text with its outline, which may stand out of the lane.
    const ui::Rect rect = PlainRect(item);
    // An item 40 high in a lane of 32 stands out by 4 on each side; with an outline of 1 and one
    // pixel to spare, the spill is 6. A text lower than its lane adds nothing, which leaves 2.
    const int spill = std::max(0, item.height - rect.Height()) / 2 + plain_.outline_width + 1;
    all = all.United(
        {rect.left - plain_.outline_width, rect.top - spill, rect.right + 1, rect.bottom + spill});
  });
  return all;
}

void CDanmuBox::PaintContent(ui::Canvas& canvas) {
  const auto start = nbase::Clock::now();
  ForEachPainted([&](const DanmuDisplayItem& item) {
    if (renderer_) {
      renderer_->DrawItem(canvas, item, lanes_.ItemRect(item));
    } else {
      PaintPlain(canvas, item);
    }
  });
  // Adds up over several paintings until TakePaintMs reads the sum and sets it back to 0.
  paint_ms_ += std::chrono::duration<double, std::milli>(nbase::Clock::now() - start).count();
}

// Lanes are stacked edge to edge here, without the lane_spacing that DanmuLanes::ItemRect puts
// between them: with a height of 32 and the box at 100, lane 2 starts at 164.
ui::Rect CDanmuBox::PlainRect(const DanmuDisplayItem& item) const {
  const int height = lanes_.lane_height();
  const int top = lanes_.box().top + item.lane * height;
  return {item.x, top, item.x + item.width + kItemInsets.left + kItemInsets.right, top + height};
}

void CDanmuBox::PaintPlain(ui::Canvas& canvas, const DanmuDisplayItem& item) const {
  const ui::Rect rect = PlainRect(item);
  if (item.own) {
    // The bubble is picked by the font's size, read from the end of its name: "system_bold_24"
    // gives 24. A plain font's name must therefore end in an underscore and a number, as std::stoi
    // throws when it finds no digits.
    const CDanmuRenderer::Bubble bubble =
        CDanmuRenderer::BubbleFor(std::stoi(plain_.font.substr(plain_.font.rfind('_') + 1)));
    canvas.DrawImage(rect, ui::MakeImageText(bubble.picture, {.corner = bubble.corner}));
  }
  // Centres the text in its lane: 30 in 40 leaves 5 above. A text taller than the lane starts at
  // the lane's top.
  const int gap = std::max(0, (rect.Height() - item.height) / 2);
  canvas.DrawText({item.x + kItemInsets.left, rect.top + gap}, item.text,
                  {.font = plain_.font,
                   .color = plain_.color,
                   .outline_color = plain_.outline_color,
                   .outline_width = plain_.outline_width});
}
