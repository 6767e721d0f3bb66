#pragma once

#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"
#include "platform/kit/text_image.h"

// One danmaku in a lane.
struct DanmuDisplayItem {
  static constexpr int kUnplaced = INT_MAX;

  WString text;
  bool own = false;   // The user's own, drawn on a bubble.
  int upload = 0;     // Which of the user's uploads it is, while that is under way.
  int x = kUnplaced;  // Left edge in the box; kUnplaced until it enters at the right edge.
  // Where and when (in motion time, milliseconds) the current motion began.
  int start_x = 0;
  double start_ms = 0;
  int width = 0;  // What the lanes keep free for it; 0 until its picture is there.
  int height = 0;
  int lane = -1;
  bool shown = false;
  bool needs_measure = true;  // Again after a change of look.
  ui::TextImage image;        // Null in the kit's own painting.

  bool IsPlaced() const { return x != kUnplaced; }
};

// Keeps danmaku in horizontal lanes: picks a lane for each new item, moves the items right to left
// by the time that has passed, keeps a gap between neighbours and drops what has left the box.
// Times are milliseconds of motion time, which the owner takes from the play clock, so that items
// stand while the play does and no late frame slows them. UI thread only.
class DanmuLanes {
 public:
  // The distances that the lanes keep, in pixels.
  struct Spacing {
    int gap = 0;         // Between an item and the one before it in a lane.
    int entry_room = 0;  // A lane takes a new item once its last one is this far inside the right.
    int exit_room = 0;   // An item is dropped once its right edge is this far past the left edge.
    int reserved_height = 0;  // That a tip over the top of the picture covers, before scaling.
    int lane_spacing = 0;     // Between two lanes.
  };

  explicit DanmuLanes(Spacing spacing) : spacing_(spacing) {}
  const Spacing& spacing() const { return spacing_; }

  // The width and height an item takes, or nothing while it cannot be measured yet.
  using Measure = std::function<std::optional<ui::Size>(DanmuDisplayItem&)>;

  void SetBoxRect(const ui::Rect& rect) { box_ = rect; }
  const ui::Rect& box() const { return box_; }
  // `scale_percent` is the screen's, for the reservation, which counts unscaled pixels.
  void SetLanes(int count, int height, double now_ms, int scale_percent = 100);
  int lane_count() const { return lane_count_; }
  int lane_height() const { return lane_height_; }
  int lanes_held() const { return static_cast<int>(lanes_.size()); }

  void ReserveTopLanes();
  void ClearReservedLanes();
  int reserved_lanes() const { return reserved_; }

  // False when the item was dropped for want of a lane.
  bool AddDanmu(DanmuDisplayItem item);
  // -1 when none is free.
  int FindFreeLane() const;

  // Places the items that wait for their first frame, moves all, and drops those that are gone.
  void Advance(double now_ms, const Measure& measure);
  // Pixels per millisecond. Items go on from where they are.
  void SetSpeed(double speed, double now_ms);
  double speed() const { return speed_; }
  void ResumeMotion(double now_ms);

  void Clear();
  // Of all lanes held: items in lanes out of use still move until they are gone.
  bool IsEmpty() const;
  // The lanes in use, top first.
  const std::vector<std::vector<DanmuDisplayItem>>& lanes() const { return lanes_; }
  // Every item of the lanes in use, for a change of look.
  void ForEachItem(const std::function<void(DanmuDisplayItem&)>& change);

  // Where an item is drawn: its lane's band, from its left edge.
  ui::Rect ItemRect(const DanmuDisplayItem& item) const;

 private:
  int ReserveCount() const;
  void Place(DanmuDisplayItem& item, double now_ms) const;

  Spacing spacing_;
  std::vector<std::vector<DanmuDisplayItem>> lanes_;
  int lane_count_ = 0;
  int lane_height_ = 0;
  int scale_percent_ = 100;
  double speed_ = 0.13;
  ui::Rect box_;
  bool reservation_ = false;
  int reserved_ = 0;
};

// Whether the text has anything to show.
bool IsBlankDanmu(WStringView text);
