#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>

#include "QvClient/frame/danmaku/danmu_lanes.h"
#include "platform/kit/canvas.h"
#include "platform/kit/text_image_cache.h"

namespace ui {
class Window;
}

// "#AARRGGBB", the "#" optional; anything else is fully transparent.
ui::Color ParseColorText(WStringView text);

// Draws the danmaku window's items from pictures that the kit's drawing thread makes once for each
// text, colour and size: outlined text, and for the user's own the stretched bubble behind it. A
// frame is then a copy of those pictures onto the player's surface. Until Init succeeds, and after
// ReleaseAll, it measures and draws nothing. UI thread only.
class CDanmuRenderer {
 public:
  // What the cached pictures may take together.
  static constexpr std::int64_t kCacheBytes = 24 << 20;

  // The user's own bubble: the picture, its edges that do not stretch, and the room beside the
  // text, by font size.
  struct Bubble {
    std::string picture;
    ui::Insets corner;
  };
  static Bubble BubbleFor(int font_size);

  // `ready` runs when a picture that was asked for is there.
  bool Init(ui::Window& window, std::function<void()> ready);
  bool IsReady() const { return ready_ != nullptr; }
  void Resize(ui::Size size) { size_ = size; }
  void SetVSync(bool) {}

  bool SetTextFormat(int font_size, WStringView color);
  bool SetFontSize(int font_size);
  bool SetTextColor(WStringView color);
  void SetOutline(bool outline) { outline_ = outline; }

  // The room an item takes in its lane, once its picture is there; asks for the picture before.
  std::optional<ui::Size> MeasureText(DanmuDisplayItem& item, int lane_height);
  // In the box's coordinates.
  void DrawItem(ui::Canvas& canvas, const DanmuDisplayItem& item, const ui::Rect& lane_rect) const;
  // Where DrawItem paints; empty when it paints nothing.
  ui::Rect ItemBounds(const DanmuDisplayItem& item, const ui::Rect& lane_rect) const;

  void ReleaseAll();

  // For tests: the pictures being drawn and those kept.
  std::size_t pending() const { return cache_.pending(); }
  std::size_t cached() const { return cache_.cached(); }

 private:
  using Key = std::tuple<WString, ui::Color, int, bool, bool, int>;
  Key KeyOf(const DanmuDisplayItem& item, int lane_height) const;
  ui::TextImageRequest RequestOf(const DanmuDisplayItem& item, int lane_height) const;

  // The theme's room around an item, read at Init rather than for each item of each frame: before
  // a plain item's text, beside the text on the user's own bubble, and after a plain item.
  struct Room {
    int text_left = 0;
    int bubble_side = 0;
    int after = 0;
  };

  std::function<void()> ready_;
  Room room_;
  ui::Color outline_color_ = 0;
  ui::Size size_;
  int font_size_ = 0;
  std::optional<ui::Color> color_;
  bool outline_ = true;
  ui::TextImageCache<Key> cache_{kCacheBytes};
};
