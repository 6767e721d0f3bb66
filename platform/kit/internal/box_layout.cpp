/*
 * Computes where a box's children go and how wide and high the box must be for its content. The
 * constructor picks the visible children that do not float; Arrange takes the padding off, hands
 * them to the routine for the box's layout and adds the padding back to the extent. Rows and
 * columns turn their children into claims, let Share settle the lengths and then place the
 * children in cells. Widths are settled before heights, since a height may depend on the width;
 * GetContentHeight therefore shares out a row's widths just as Arrange does.
 */
#include "platform/kit/internal/box_layout.h"

#include <span>

namespace ui {
namespace {

// The minimum wins over the maximum, and the result is never negative: a length of 50 with min 80
// and max 60 gives 80.
int Limited(int length, int min, int max) {
  return std::max({std::min(length, max), min, 0});
}

}  // namespace

// Keeps a reference to the box and plain pointers to its children, so the layout must not outlive
// them.
BoxLayout::BoxLayout(const Box& box) : box_(box) {
  flow_.reserve(box.children_.size());
  for (const Box::Child& child : box.children_) {
    if (child.control->visible_ && !child.control->float_) flow_.push_back(child.control);
  }
}

bool BoxLayout::ReadsContentWidth(const Control& control) {
  return ReadsContent(control, &Size::width);
}

bool BoxLayout::ReadsContentHeight(const Control& control) {
  return ReadsContent(control, &Size::height);
}

// Climbs while the control stretches, because its length then comes from its parent. Outside
// tiles, a stretching control in a stretching box gives true if the next box up is kAuto, and
// false if that one is fixed at 200.
bool BoxLayout::ReadsContent(const Control& control, int Size::*length) {
  for (const Control* c = &control; c; c = c->parent_) {
    const int fixed = c->fixed_size_.*length;
    if (fixed == kAuto) return true;
    if (fixed >= 0) return false;
    if (c->parent_ && c->parent_->layout_ == Layout::kTile) return true;
  }
  // Nothing measures a window's root: the window gives it its size.
  return false;
}

int BoxLayout::NaturalWidth(const Control& child) {
  const int fixed = child.fixed_size_.width;
  return Limited(fixed >= 0 ? fixed : child.GetContentWidth(), child.min_size_.width,
                 child.max_size_.width);
}

int BoxLayout::NaturalHeight(const Control& child, int width) {
  const int fixed = child.fixed_size_.height;
  return Limited(fixed >= 0 ? fixed : child.GetContentHeight(width), child.min_size_.height,
                 child.max_size_.height);
}

// The room includes the child's margins. With room 100, margins of 10 on both sides and content
// 120 wide, an auto child gets 80; a minimum of 90 would still push it to 90.
int BoxLayout::WidthIn(const Control& child, int room) {
  room -= child.margin_.Horizontal();
  int width = child.fixed_size_.width;
  if (width < 0) width = width == kAuto ? std::min(child.GetContentWidth(), room) : room;
  return Limited(width, child.min_size_.width, child.max_size_.width);
}

Rect BoxLayout::PlaceIn(const Control& child, const Rect& cell) {
  const Rect area = cell.Deflated(child.margin_);
  // Takes the width of the whole cell, because WidthIn takes the margins off itself; with
  // area.Width() they would come off twice.
  const int width = WidthIn(child, cell.Width());
  const int height = child.fixed_size_.height == kStretch
                         ? Limited(area.Height(), child.min_size_.height, child.max_size_.height)
                         : NaturalHeight(child, width);
  return AlignedRect(area, {width, height}, child.halign_, child.valign_);
}

// Gives the stretching claims what the others leave over. With room 300 and three of them, one
// with a minimum of 150, the first share is 100; that one takes 150 and the other two get 75 each.
void BoxLayout::Share(std::vector<Claim>& claims, int room) {
  std::vector<Claim*> open;
  for (Claim& claim : claims) {
    if (claim.length == kStretch) {
      open.push_back(&claim);
    } else {
      room -= claim.length;
    }
  }
  // Each turn settles one claim. Dividing anew also uses up the rounding: 100 among three gives
  // 33, 33 and 34.
  while (!open.empty()) {
    // One that cannot take an equal share goes first, and the others share what it leaves.
    const int share = std::max(room, 0) / std::ssize(open);
    auto next =
        std::ranges::find_if(open, [&](Claim* c) { return share < c->min || share > c->max; });
    if (next == open.end()) next = open.begin();
    room -= (*next)->length = Limited(share, (*next)->min, (*next)->max);
    open.erase(next);
  }
  // Room below zero is the overflow. Claims that shrink give it up in order, down to their
  // minimum: at -30, one of length 50 and minimum 30 gives 20, and the next at most 10.
  for (Claim& claim : claims) {
    if (room >= 0 || !claim.shrinks) continue;
    const int given_up = std::min(-room, claim.length - claim.min);
    claim.length -= given_up;
    room += given_up;
  }
}

int BoxLayout::Gaps(int count) const {
  return std::max(count - 1, 0) * box_.child_margin_;
}

std::vector<BoxLayout::Claim> BoxLayout::RowWidths(int room) const {
  std::vector<Claim> claims;
  for (const Control* child : flow_) {
    room -= child->margin_.Horizontal();
    claims.push_back({child->fixed_size_.width == kStretch ? kStretch : NaturalWidth(*child),
                      child->min_size_.width, child->max_size_.width, child->shrink_});
  }
  Share(claims, room - Gaps(flow_.size()));
  return claims;
}

void BoxLayout::ArrangeRow(const Rect& area, Result& result) const {
  const std::vector<Claim> widths = RowWidths(area.Width());
  int total = Gaps(flow_.size());
  for (std::size_t i = 0; i < flow_.size(); ++i)
    total += widths[i].length + flow_[i]->margin_.Horizontal();
  // The offset is kept from going negative, so a row too wide for its area does not start to the
  // left of it.
  int x = area.left + std::max(0, AlignedOffset(box_.justify_, area.Width(), total));
  for (std::size_t i = 0; i < flow_.size(); ++i) {
    const Rect cell{x, area.top, x + widths[i].length + flow_[i]->margin_.Horizontal(),
                    area.bottom};
    Rect placed = PlaceIn(*flow_[i], cell);
    // One that gave up room to the others keeps to what it has left, not to its own width.
    if (widths[i].shrinks && placed.Width() > widths[i].length) {
      // Only a fixed width gets here, as WidthIn has already cut an auto one to the cell. The
      // child fills the length it has left, so there is nothing to align.
      placed.left = cell.left + flow_[i]->margin_.left;
      placed.right = placed.left + widths[i].length;
    }
    result.placements.push_back({flow_[i], placed});
    x = cell.right + box_.child_margin_;
  }
  result.extent = {total, area.Height()};
}

void BoxLayout::ArrangeColumn(const Rect& area, Result& result) const {
  std::vector<Claim> heights;
  int total = Gaps(flow_.size());
  for (const Control* child : flow_) {
    total += child->margin_.Vertical();
    const bool stretches = child->fixed_size_.height == kStretch;
    heights.push_back({stretches ? kStretch : NaturalHeight(*child, WidthIn(*child, area.Width())),
                       child->min_size_.height, child->max_size_.height});
  }
  // So far total holds only gaps and margins. These claims leave shrinks false, so a column that
  // is too high overflows once its stretching children are down to their minimum.
  Share(heights, area.Height() - total);
  for (const Claim& height : heights) total += height.length;
  int y = area.top + std::max(0, AlignedOffset(box_.justify_, area.Height(), total));
  for (std::size_t i = 0; i < flow_.size(); ++i) {
    const Rect cell{area.left, y, area.right, y + heights[i].length + flow_[i]->margin_.Vertical()};
    result.placements.push_back({flow_[i], PlaceIn(*flow_[i], cell)});
    y = cell.bottom + box_.child_margin_;
  }
  result.extent = {area.Width(), total};
}

void BoxLayout::ArrangeTiles(const Rect& area, Result& result) const {
  const int gap = box_.child_margin_;
  const Size tile = box_.tile_size_;
  int columns = box_.columns_;
  // The gap is added to the area because the last column has none after it: a width of 320 with
  // tiles of 100 and gaps of 10 gives 330 / 110 = 3 columns.
  if (columns <= 0)
    columns = tile.width > 0 ? (area.Width() + gap) / std::max(1, tile.width + gap) : 1;
  columns = std::max(columns, 1);
  const int width = tile.width > 0 ? tile.width : (area.Width() - Gaps(columns)) / columns;

  int y = area.top;
  for (std::span rest(flow_); !rest.empty();) {
    const auto row = rest.first(std::min<std::size_t>(columns, rest.size()));
    rest = rest.subspan(row.size());
    int height = tile.height;
    // With a fixed tile height no child is measured. Otherwise the highest child of the row,
    // margins included, sets the height of that row alone.
    for (const Control* child : tile.height > 0 ? row.first(0) : row) {
      height = std::max(height,
                        NaturalHeight(*child, WidthIn(*child, width)) + child->margin_.Vertical());
    }
    for (int x = area.left; Control * child : row) {
      result.placements.push_back({child, PlaceIn(*child, Rect::At({x, y}, {width, height}))});
      x += width + gap;
    }
    y += height + (rest.empty() ? 0 : gap);
  }
  result.extent = {area.Width(), y - area.top};
}

BoxLayout::Result BoxLayout::Arrange(const Rect& rect) const {
  Result result;
  result.placements.reserve(box_.children_.size());
  const Rect area = rect.Deflated(box_.padding_);
  switch (box_.layout_) {
    case Layout::kStack:
      for (Control* child : flow_) result.placements.push_back({child, PlaceIn(*child, area)});
      result.extent = area.GetSize();
      break;
    case Layout::kHorizontal:
      ArrangeRow(area, result);
      break;
    case Layout::kVertical:
      ArrangeColumn(area, result);
      break;
    case Layout::kTile:
      ArrangeTiles(area, result);
      break;
  }
  result.extent.width += box_.padding_.Horizontal();
  result.extent.height += box_.padding_.Vertical();
  // Floating children come last and are placed in the whole rectangle, padding included. They add
  // nothing to the extent.
  for (const auto& [child, owned] : box_.children_) {
    if (child->visible_ && child->float_)
      result.placements.push_back({child, PlaceIn(*child, rect)});
  }
  return result;
}

int BoxLayout::GetContentWidth() const {
  int sum = Gaps(flow_.size());
  int widest = 0;
  for (const Control* child : flow_) {
    const int width = NaturalWidth(*child) + child->margin_.Horizontal();
    sum += width;
    widest = std::max(widest, width);
  }
  int width = box_.layout_ == Layout::kHorizontal ? sum : widest;
  if (box_.layout_ == Layout::kTile) {
    // Without a set number of columns, the content width is that of a single row: four tiles of
    // 100 with gaps of 10 need 430.
    const int columns = box_.columns_ > 0 ? box_.columns_ : std::ssize(flow_);
    width = columns * (box_.tile_size_.width > 0 ? box_.tile_size_.width : widest) + Gaps(columns);
  }
  return width + box_.padding_.Horizontal();
}

int BoxLayout::GetContentHeight(int width) const {
  const int room = width - box_.padding_.Horizontal();
  if (box_.layout_ == Layout::kTile) {
    Result result;
    // The rows depend on how many columns fit, so this arranges the tiles and keeps only the
    // height. ArrangeTiles does not read the height of its area, so 0 will do.
    ArrangeTiles({0, 0, room, 0}, result);
    return result.extent.height + box_.padding_.Vertical();
  }
  const bool is_row = box_.layout_ == Layout::kHorizontal;
  const std::vector<Claim> widths = is_row ? RowWidths(room) : std::vector<Claim>();
  int sum = Gaps(flow_.size());
  int highest = 0;
  for (std::size_t i = 0; i < flow_.size(); ++i) {
    const Control& child = *flow_[i];
    const int height = NaturalHeight(child, is_row ? widths[i].length : WidthIn(child, room)) +
                       child.margin_.Vertical();
    sum += height;
    highest = std::max(highest, height);
  }
  return (box_.layout_ == Layout::kVertical ? sum : highest) + box_.padding_.Vertical();
}

}  // namespace ui
