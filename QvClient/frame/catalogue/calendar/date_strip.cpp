#include "QvClient/frame/catalogue/calendar/date_strip.h"

#include <utility>

#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/catalogue/calendar/date_list.h"
#include "platform/base/thread.h"
#include "platform/kit/button.h"
#include "platform/kit/theme.h"

namespace {

void ShowDay(ui::OptionBox& option, const PlayDateItem& day) {
  option.SetDataID(day.date);
  if (auto* label = option.Find<ui::Label>("weekday")) label->SetText(day.weekday);
  if (auto* label = option.Find<ui::Label>("month_day")) label->SetText(day.label);
}

}  // namespace

bool CDateStrip::Attach(ui::Control& root, Listener on_selected) {
  if (!root.Require("dates_box", dates_) || !root.Require("left_scroll", left_arrow_) ||
      !root.Require("right_scroll", right_arrow_)) {
    return false;
  }
  on_selected_ = std::move(on_selected);
  for (ui::OptionBox* option : dates_->GetItems<ui::OptionBox>()) {
    option->Attach(ui::EventType::kSelect, [this, option] { on_selected_(option->GetDataID()); });
  }
  // How far an arrow scrolls the days: the theme's.
  const int step = ui::GetClassFigure("calendar_dates", "arrowstep");
  left_arrow_->AttachClick([this, step] { OnArrowClick(left_arrow_, -step); });
  right_arrow_->AttachClick([this, step] { OnArrowClick(right_arrow_, step); });
  dates_->Attach(ui::EventType::kScrollChange, [this] {
    left_arrow_->SetEnabled(true);
    right_arrow_->SetEnabled(true);
  });
  // The scroll range is known only after the layout pass.
  dates_->Attach(ui::EventType::kResize, [this] {
    nbase::ThreadManager::PostTask(kThreadUi, nbase::Bind(&CDateStrip::UpdateArrows, this));
  });
  return true;
}

void CDateStrip::LoadDates(std::int64_t now_ms) {
  const std::vector<PlayDateItem> days = BuildDateList(now_ms);
  const std::vector<ui::OptionBox*> options = dates_->GetItems<ui::OptionBox>();
  if (options.size() < days.size()) return;
  for (std::size_t i = 0; i < days.size(); ++i) {
    ShowDay(*options[i], days[i]);
    if (!days[i].today) continue;
    options[i]->SetSelected(true, ui::Notify::kNo);
    dates_->EnsureVisible(*options[i]);
    on_selected_(days[i].date);
  }
}

void CDateStrip::OnArrowClick(ui::Control* arrow, int step) {
  const int before = dates_->GetScrollPos().x;
  dates_->SetScrollPosX(before + step);
  if (dates_->GetScrollPos().x == before) arrow->SetEnabled(false);
}

void CDateStrip::UpdateArrows() {
  const bool overflows = dates_->GetScrollRange().x > 0;
  left_arrow_->SetVisible(overflows);
  right_arrow_->SetVisible(overflows);
}
