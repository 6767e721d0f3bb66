/*
 * Moves items from right to left in lanes, on a clock that the caller passes in. AddDanmu puts an
 * item into a lane without a position. Advance gives it one at the right edge once it can be
 * measured, then moves it, keeps it clear of the item ahead and removes it past the left edge.
 * Positions are worked out from start_x and start_ms, so whatever changes the speed or stops the
 * clock must set both anew.
 */
#include "QvClient/frame/danmaku/danmu_lanes.h"

#include <algorithm>
#include <cmath>

#include "utility/string.h"

namespace {

int StepOf(double elapsed_ms, double speed) {
  return static_cast<int>(std::round(std::trunc(elapsed_ms) * speed));
}

}  // namespace

bool IsBlankDanmu(WStringView text) {
  return utility::string::IsWhiteSpace(text);
}

void DanmuLanes::SetLanes(int count, int height, double now_ms, int scale_percent) {
  lane_count_ = count;
  lane_height_ = height;
  scale_percent_ = scale_percent;
  // Fewer lanes never shrink lanes_: Advance still moves the placed items of the lanes beyond the
  // count and drops those still waiting there.
  if (count <= 0 || count <= lanes_held() || height <= 0) return;
  lanes_.resize(count);
  // Items that wait for their first frame enter at the new right edge.
  for (auto& lane : lanes_) {
    for (DanmuDisplayItem& item : lane) {
      if (item.IsPlaced() && !item.shown) Place(item, now_ms);
    }
  }
  if (reservation_) reserved_ = ReserveCount();
}

// A remainder of more than 10 pixels takes one more lane. With 100 to reserve and lanes of 50 at
// 125 percent, the height counts as 40: two lanes leave 20, so three are reserved.
int DanmuLanes::ReserveCount() const {
  int height = lane_height_;
  if (scale_percent_ > 100) height = static_cast<int>(height / (scale_percent_ / 100.0f));
  if (height <= 0) return 0;
  return spacing_.reserved_height / height + (spacing_.reserved_height % height > 10 ? 1 : 0);
}

void DanmuLanes::ReserveTopLanes() {
  reservation_ = true;
  reserved_ = ReserveCount();
}

void DanmuLanes::ClearReservedLanes() {
  reservation_ = false;
  reserved_ = 0;
}

// A lane is free when its last item has cleared the entry. With the right edge at 1000 and an
// entry room of 50, an item at 700 that is 200 wide ends at 900, which is below 950. One not yet
// placed blocks its lane. -1 when none is free.
int DanmuLanes::FindFreeLane() const {
  const int usable = std::min(lane_count_, lanes_held());
  for (int i = reserved_; i < usable; ++i) {
    const auto& lane = lanes_[i];
    if (lane.empty()) return i;
    const DanmuDisplayItem& last = lane.back();
    if (last.IsPlaced() && (last.x <= 0 || last.x + last.width < box_.right - spacing_.entry_room))
      return i;
  }
  return -1;
}

bool DanmuLanes::AddDanmu(DanmuDisplayItem item) {
  if (reserved_ >= lane_count_ || reserved_ >= lanes_held()) return false;
  if (item.own) {
    // The user's own goes to the first usable lane at once, ahead of what waits there.
    auto& lane = lanes_[reserved_];
    item.lane = reserved_;
    // Goes in after the items already on screen, so none of those is pushed; the waiting ones fall
    // in behind it at the next Advance.
    const auto waiting = std::ranges::find_if(lane, [this](const DanmuDisplayItem& other) {
      return !other.IsPlaced() || other.x > box_.right;
    });
    lane.insert(waiting, std::move(item));
    return true;
  }
  const int lane = FindFreeLane();
  if (lane < 0 || lane >= lane_count_) return false;
  item.lane = lane;
  lanes_[lane].push_back(std::move(item));
  return true;
}

void DanmuLanes::Place(DanmuDisplayItem& item, double now_ms) const {
  item.x = box_.right;
  item.start_x = item.x;
  item.start_ms = now_ms;
}

void DanmuLanes::Advance(double now_ms, const Measure& measure) {
  const int usable = std::min(lane_count_, lanes_held());
  for (int index = 0; index < lanes_held(); ++index) {
    auto& lane = lanes_[index];
    const DanmuDisplayItem* previous = nullptr;
    // Front to back, as each item's limit is the new position of the one ahead.
    for (DanmuDisplayItem& item : lane) {
      // An item enters at the right edge once it can be measured, and only in a lane in use.
      if (item.needs_measure && (item.IsPlaced() || index < usable) && !IsBlankDanmu(item.text)) {
        if (const auto size = measure(item)) {
          item.width = size->width;
          item.height = size->height;
          item.needs_measure = false;
          if (!item.IsPlaced()) Place(item, now_ms);
        }
      }
      if (item.IsPlaced()) {
        const int moved = item.start_x - StepOf(now_ms - item.start_ms, speed_);
        // The minimum keeps an item from drifting back to the right if the clock steps back.
        item.x = std::min(item.x, moved);
        if (previous && previous->IsPlaced() && previous->width > 0 &&
            item.x < previous->x + previous->width + spacing_.gap) {
          // With the item ahead at 800, 150 wide, and a gap of 20, this one is held at 970. Its
          // motion starts anew from there; otherwise the time spent held back would count as
          // distance.
          item.x = previous->x + previous->width + spacing_.gap;
          item.start_x = item.x;
          item.start_ms = now_ms;
        }
        if (item.x <= box_.right) item.shown = true;
      }
      previous = &item;
    }
    // One that still waits to enter a lane that went out of use never will.
    const bool in_use = index < usable;
    std::erase_if(lane, [in_use, exit = spacing_.exit_room](const DanmuDisplayItem& item) {
      return (item.IsPlaced() && item.width > 0 && item.x + item.width < -exit) ||
             (!item.IsPlaced() && !in_use) || IsBlankDanmu(item.text);
    });
  }
}

void DanmuLanes::SetSpeed(double speed, double now_ms) {
  // Speeds that agree to three decimals count as equal: 0.1501 and 0.1504 change nothing.
  if (std::trunc(speed_ * 1000) == std::trunc(speed * 1000)) return;
  speed_ = speed;
  ResumeMotion(now_ms);
}

// Makes the present position the new start. Without this, a new speed would apply to the whole
// time since entry, and a pause in the clock would count as travel, so items would leap.
void DanmuLanes::ResumeMotion(double now_ms) {
  for (auto& lane : lanes_) {
    for (DanmuDisplayItem& item : lane) {
      if (!item.IsPlaced()) continue;
      item.start_x = item.x;
      item.start_ms = now_ms;
    }
  }
}

void DanmuLanes::Clear() {
  for (auto& lane : lanes_) lane.clear();
}

bool DanmuLanes::IsEmpty() const {
  return std::ranges::all_of(lanes_, [](const auto& lane) { return lane.empty(); });
}

// `change` may alter items but must not add or remove any, since the lanes are being walked.
void DanmuLanes::ForEachItem(const std::function<void(DanmuDisplayItem&)>& change) {
  for (auto& lane : lanes_) {
    for (DanmuDisplayItem& item : lane) change(item);
  }
}

ui::Rect DanmuLanes::ItemRect(const DanmuDisplayItem& item) const {
  const int top = box_.top + (lane_height_ + spacing_.lane_spacing) * item.lane;
  return {item.x, top, item.x + item.width, top + lane_height_};
}
