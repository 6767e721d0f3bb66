/*
 * Lays the keywords out as chips, wrapping them by measured width, and fits the window's height to
 * the rows. The words must be set and InitWindow must have found the rows' box before
 * RefreshHistoryWords can build anything. A click on a chip or on the clear button, loss of focus
 * and the mouse leaving all hide the window.
 */
#include "QvClient/frame/main/jz_search_history_window.h"

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/shell/notice.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"

namespace {

// The chips' figures, the theme's: a chip's height, what it adds to its text's width and the gap
// after it; a row's top margin; the window's padding on both sides, and its title and padding
// above and below.
int Figure(std::string_view name) {
  return ui::GetClassFigure("search_history_chips", name);
}

ui::HBox* AddRow(ui::Box& rows) {
  auto* row = rows.Add(std::make_unique<ui::HBox>());
  row->SetFixedHeight(Figure("height"));
  row->SetMargin({0, Figure("rowtop"), 0, 0});
  return row;
}

}  // namespace

void CJzSearchHistoryWindow::InitWindow() {
  if (!Require("history_words_box", rows_) || !Require("clear_history_btn", clear_button_)) {
    // rows_ doubles as the sign that the skin is complete: with only the button missing it is
    // reset too, and RefreshHistoryWords then returns false.
    rows_ = nullptr;
    return;
  }
  clear_button_->AttachClick(nbase::Bind(&CJzSearchHistoryWindow::OnClearClick, this));
}

bool CJzSearchHistoryWindow::RefreshHistoryWords() {
  if (!rows_ || words_.empty()) return false;
  rows_->RemoveAll();
  const int available = GetSize().width - Figure("sideroom");
  if (available <= 0) return false;

  ui::HBox* row = AddRow(*rows_);
  int used = 0;
  bool first_in_row = true;
  for (const WString& word : words_) {
    auto chip = std::make_unique<ui::Button>();
    chip->AttachClick(nbase::Bind(&CJzSearchHistoryWindow::OnChipClick, this));
    chip->SetAttribute("class", "search_history_chip");
    chip->SetText(word);
    chip->SetToolTipText(word);
    const int width = ui::MeasureText(word, chip->GetFont()).width + Figure("padding");
    chip->SetFixedSize({width, Figure("height")});
    // The gap is counted after each chip but laid out as the next one's left margin. With 300
    // available, a gap of 8 and chips of 120, 100 and 90, used runs 120, 128, 228, 236, 326; the
    // third chip therefore opens a new row, where used restarts at 90.
    used += width;
    // A chip wider than the row starts a new one even when it comes first.
    if (used > available) {
      row = AddRow(*rows_);
      used = width;
      first_in_row = true;
    }
    chip->SetMargin({first_in_row ? 0 : Figure("gap"), 0, 0, 0});
    row->Add(std::move(chip));
    first_in_row = false;
    used += Figure("gap");
  }
  const int pitch = Figure("height") + Figure("rowtop");
  // Three rows of height 28 with 8 above each take 108, plus the frame.
  Resize({GetSize().width, rows_->GetCount() * pitch + Figure("frame")});
  return true;
}

void CJzSearchHistoryWindow::OnChipClick(const ui::EventArgs& event) {
  Hide();
  // All chips share this handler; the tooltip holds the word that RefreshHistoryWords gave the
  // chip.
  const WString word = event.sender ? event.sender->GetToolTipText() : WString();
  if (word.empty()) return;
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    main->StartSearch(word, SearchSource::kHistory, false);
  }
}

void CJzSearchHistoryWindow::OnClearClick() {
  // The notice belongs to the owner, as this window is hidden by the time it shows.
  const HWND owner = GetParent();
  const bool cleared = local_data::ClearSearchHistory();
  Hide();
  if (!cleared) ShowNotice(owner, u"清除失败，请稍后重试", NoticeKind::kFailure);
}

void CJzSearchHistoryWindow::OnKillFocus(HWND) {
  Hide();
}

LRESULT CJzSearchHistoryWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_MOUSEMOVE) mouse_tracking_ = true;
  return WindowImplBase::HandleMessage(message);
}

void CJzSearchHistoryWindow::OnMouseLeave() {
  // Leaving counts only after the mouse has moved over the window, so one that opens away from the
  // pointer does not close at once.
  if (!mouse_tracking_) return;
  mouse_tracking_ = false;
  Hide();
}
