/*
 * Builds a box's content once, works out from its layout position when it comes into view, and
 * turns its labels into click and exposure events. Reset ends one filling: it blanks the labels
 * and flags and moves the inner boxes from the owned pool to the free one, where TakeRecycledBox
 * finds them for the next filling. The built content outlives a Reset, so Init does not build it
 * again.
 */
#include "QvClient/ui/catalogue/custom_base_box.h"

#include "QvClient/main/analytics/analytics.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "platform/kit/window.h"

void CCustomBaseBox::Init() {
  if (initialized_) return;
  CWindowTransCoverBox::Init();
  // BindEvents runs only after InitBox has succeeded, so it can count on the controls being found.
  // After a failure the flag stays false, and a later Init tries again.
  initialized_ = InitBox() && BindEvents();
  if (!initialized_) RemoveAll();
}

void CCustomBaseBox::SetPos(const ui::Rect& rect) {
  CWindowTransCoverBox::SetPos(rect);
  const ui::Window* window = GetWindow();
  if (!window) return;

  const ui::Size view = window->GetSize();
  // With an offset of 100 in a window 600 high, a top of 499 is in view and 500 is not. A box
  // above the window still counts, as its bottom edge is not tested.
  const bool in_view = rect.top + exposure_offset_ < view.height && rect.left < view.width;
  if (in_view && !in_view_) OnEnterView();
  in_view_ = in_view;
}

void CCustomBaseBox::Reset() {
  source_page_.clear();
  source_channel_.clear();
  play_source_ = {};
  exposure_reported_ = false;
  in_view_ = false;

  // The boxes change pools but stay alive, so what the container shows remains valid until
  // ClearItems below.
  for (auto& box : owned_boxes_) {
    box->ClearItems();
    free_boxes_.push_back(std::move(box));
  }
  // Only moved-from null pointers are left, which the next Reset would otherwise put into the free
  // pool.
  owned_boxes_.clear();
  ClearItems();
}

int CCustomBaseBox::ApplyDisplayMode(int mode) {
  SetDisplayMode(mode);
  return GetFixedHeight();
}

void CCustomBaseBox::CopyLabelsTo(CCustomBaseBox& box) const {
  box.source_page_ = source_page_;
  box.source_channel_ = source_channel_;
  box.play_source_ = play_source_;
}

void CCustomBaseBox::ReportDramaClick(const std::string& request_id, const std::string& name,
                                      std::int64_t season_id) const {
  if (play_source_.page.empty()) return ReportPlainClick(request_id, name, season_id);
  analytics::ReportContentClickFromSection(
      request_id, name, std::to_string(season_id), play_source_.page, play_source_.group,
      play_source_.section, kLongVideoContent, play_source_.channel, GetExtraTrackParams());
}

void CCustomBaseBox::ReportPlainClick(const std::string& request_id, const std::string& name,
                                      std::int64_t season_id) const {
  analytics::ReportContentClick(request_id, name, std::to_string(season_id), source_channel_,
                                source_page_, kLongVideoContent);
}

void CCustomBaseBox::ReportDramaExposure(const std::string& name, std::int64_t season_id) {
  if (exposure_reported_) return;
  exposure_reported_ = true;
  analytics::ReportContentExposureFromSection(
      name, std::to_string(season_id), play_source_.page, play_source_.group, play_source_.section,
      kLongVideoContent, play_source_.channel, GetExtraTrackParams());
}

void CCustomBaseBox::AddOwnedBox(std::unique_ptr<CCustomBaseBox> box) {
  if (box) owned_boxes_.push_back(std::move(box));
}

std::unique_ptr<CCustomBaseBox> CCustomBaseBox::TakeRecycledBox() {
  if (free_boxes_.empty()) return nullptr;
  // Neither pool holds the box from here on, so Reset does not reach it until it is handed back.
  std::unique_ptr<CCustomBaseBox> box = std::move(free_boxes_.front());
  free_boxes_.pop_front();
  return box;
}
