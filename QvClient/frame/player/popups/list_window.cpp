#include "QvClient/frame/player/popups/list_window.h"

#include "QvClient/data/config/edition.h"

namespace {

constexpr int kRowHeight = 30;
constexpr int kRowRound = 8;

}  // namespace

std::string CVListWindow::GetWindowClassName() const {
  return EditionName("VListTipUI");
}

void CVListWindow::StyleRow(ui::Control& row) {
  row.SetFixedSize({ui::kStretch, kRowHeight});
  row.SetBorderRound(kRowRound);
  row.SetStateColor(ui::State::kHot, "white8");
}

void CVListWindow::FitRows(int width) {
  Resize({width, list_->GetCount() * kRowHeight + list_->GetPadding().Vertical()});
}

void CVListWindow::ColorChoice(ui::Label& text, bool current) {
  text.SetStateTextColor(ui::State::kNormal, current ? "mainthemecolor" : "white85");
  text.SetStateTextColor(ui::State::kHot, "mainthemecolor");
}
