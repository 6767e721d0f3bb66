/*
 * Turns danmaku items into pictures and copies them onto a canvas. MeasureText looks a picture up
 * by a key of what shapes its look and stores it in the item; ItemBounds and DrawItem then work
 * from that stored picture. While a picture is missing there is no size, and the callback given to
 * Init tells the owner when to measure again. That callback doubles as the ready flag, so Init
 * comes before the colour and size setters, and MeasureText needs both of them set.
 */
#include "QvClient/frame/danmaku/danmu_renderer.h"

#include <algorithm>

#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

constexpr int kOutlineOffset = 1;
// The sizes that have a bubble of their own; others take the standard one.
constexpr int kBubbleSizes[] = {12, 18, 24, 30, 36};
constexpr int kStandardBubbleSize = 24;

// An item's room, the theme's: before a plain item's text, beside the text on the user's own
// bubble, and after a plain item, which the lanes keep free.
int ItemFigure(std::string_view name) {
  return ui::GetClassFigure("danmu_item", name);
}

int HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

}  // namespace

// Each digit moves the earlier ones up four bits, so "#80FFFFFF" becomes 0x80FFFFFF. A failure
// returns 0, which a valid "#00000000" gives too.
ui::Color ParseColorText(WStringView text) {
  if (text.starts_with(u'#')) text.remove_prefix(1);
  if (text.size() != 8) return 0;
  ui::Color color = 0;
  for (const char16_t unit : text) {
    const int digit = HexDigit(unit);
    if (digit < 0) return 0;
    color = color << 4 | static_cast<ui::Color>(digit);
  }
  return color;
}

// Size 30 takes the class danmu_bubble_30; size 20 is not in the list and takes danmu_bubble_24.
CDanmuRenderer::Bubble CDanmuRenderer::BubbleFor(int font_size) {
  const bool own_size = std::ranges::find(kBubbleSizes, font_size) != std::end(kBubbleSizes);
  const std::string name =
      "danmu_bubble_" + std::to_string(own_size ? font_size : kStandardBubbleSize);
  const auto figure = [&name](std::string_view side) { return ui::GetClassFigure(name, side); };
  return {std::string(ui::GetClassAttribute(name, "picture")),
          {figure("left"), figure("top"), figure("right"), figure("bottom")}};
}

bool CDanmuRenderer::Init(ui::Window& window, std::function<void()> ready) {
  // Starts from nothing, so after a failed Init IsReady is false, and after any Init colour and
  // size must be set again.
  ReleaseAll();
  // A picture that cannot be drawn now will not be drawn later either.
  if (!window.GetHWND() || ui::RasterizeText({.text = u"弹幕"}).IsNull()) return false;
  ready_ = std::move(ready);
  room_ = {.text_left = ItemFigure("textleft"),
           .bubble_side = ItemFigure("bubbleside"),
           .after = ItemFigure("room")};
  outline_color_ = ui::ParseColor("danmu_outline");
  size_ = window.GetSize();
  return true;
}

bool CDanmuRenderer::SetTextFormat(int font_size, WStringView color) {
  // A refused size stops here and leaves the colour as it was.
  return SetFontSize(font_size) && SetTextColor(color);
}

bool CDanmuRenderer::SetFontSize(int font_size) {
  if (!IsReady() || font_size <= 0) return false;
  font_size_ = font_size;
  return true;
}

bool CDanmuRenderer::SetTextColor(WStringView color) {
  if (!IsReady()) return false;
  // Malformed text still counts as a colour: it is stored as 0, so items are measured and move,
  // but their text is fully transparent.
  color_ = ParseColorText(color);
  return true;
}

// Lane height counts for own items alone, whose bubble is as tall as the lane; plain items use 0
// and so share a picture across lane heights. The theme's outline colour is not in the key,
// because it changes only in Init, which empties the cache.
CDanmuRenderer::Key CDanmuRenderer::KeyOf(const DanmuDisplayItem& item, int lane_height) const {
  return {item.text, color_.value_or(0), font_size_,
          outline_,  item.own,           item.own ? lane_height : 0};
}

ui::TextImageRequest CDanmuRenderer::RequestOf(const DanmuDisplayItem& item,
                                               int lane_height) const {
  ui::TextImageRequest request{.text = item.text,
                               .style = {.font_size = font_size_,
                                         .bold = false,
                                         .color = color_.value_or(0),
                                         .outline_color = outline_ ? outline_color_ : 0,
                                         .outline_offset = outline_ ? kOutlineOffset : 0}};
  if (item.own) {
    const Bubble bubble = BubbleFor(font_size_);
    request.backdrop = ui::TextBackdrop{.picture = bubble.picture,
                                        .corner = bubble.corner,
                                        .left = room_.bubble_side,
                                        .right = room_.bubble_side,
                                        .height = lane_height};
  }
  return request;
}

std::optional<ui::Size> CDanmuRenderer::MeasureText(DanmuDisplayItem& item, int lane_height) {
  if (!IsReady() || !color_ || font_size_ <= 0) return std::nullopt;
  // The item keeps its picture and later frames skip the cache, so a change of look must reset
  // item.image or the old look stays.
  if (item.image.IsNull()) {
    const ui::TextImage* image = cache_.Get(
        KeyOf(item, lane_height), [&] { return RequestOf(item, lane_height); },
        [this] {
          if (ready_) ready_();
        });
    if (!image) return std::nullopt;
    item.image = *image;
  }
  const ui::Size size = item.image.size();
  return ui::Size{item.own ? size.width : size.width + room_.after, size.height};
}

void CDanmuRenderer::DrawItem(ui::Canvas& canvas, const DanmuDisplayItem& item,
                              const ui::Rect& lane_rect) const {
  if (const ui::Rect bounds = ItemBounds(item, lane_rect); !bounds.IsEmpty()) {
    canvas.DrawTextImage(bounds.TopLeft(), item.image);
  }
}

ui::Rect CDanmuRenderer::ItemBounds(const DanmuDisplayItem& item, const ui::Rect& lane_rect) const {
  if (!IsReady() || item.image.IsNull()) return {};
  const ui::Size size = item.image.size();
  // Centred in the lane: a picture 20 high in a lane of 30 starts 5 below the lane's top, and one
  // of 36 starts 3 above it.
  const int top = lane_rect.top + (lane_rect.Height() - size.height) / 2;
  return ui::Rect::At({item.own ? item.x : item.x + room_.text_left, top}, size);
}

void CDanmuRenderer::ReleaseAll() {
  // Emptied first, so that a picture finishing from here on finds no owner to call.
  ready_ = nullptr;
  cache_.Clear();
  color_.reset();
  font_size_ = 0;
}
