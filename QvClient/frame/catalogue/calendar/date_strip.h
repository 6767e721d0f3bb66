#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/kit/list_box.h"

// The calendar's row of days, with the arrows that move it where it does not fit. A member of the
// window that has the controls. UI thread only.
class CDateStrip : public virtual nbase::SupportWeakCallback {
 public:
  using Listener = std::function<void(const std::string& date)>;

  // False when the skin lacks a control; the strip must not be used then.
  bool Attach(ui::Control& root, Listener on_selected);

  // Labels the days around that moment and selects today, which the listener hears too.
  void LoadDates(std::int64_t now_ms);

 private:
  void OnArrowClick(ui::Control* arrow, int step);
  void UpdateArrows();

  ui::ListBox* dates_ = nullptr;
  ui::Control* left_arrow_ = nullptr;
  ui::Control* right_arrow_ = nullptr;
  Listener on_selected_;
};
