#include "QvClient/frame/main/jz_search_history_window.h"

#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/shell/notice.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"

namespace {

constexpr int kSideRoom = 40;  // The window's padding.
constexpr int kChipHeight = 25;
constexpr int kChipPadding = 16;
constexpr int kChipGap = 8;
constexpr int kRowPitch = 37;     // A row and its top margin.
constexpr int kWindowFrame = 56;  // Title and padding.

ui::HBox* AddRow(ui::Box& rows) {
  auto* row = rows.Add(std::make_unique<ui::HBox>());
  row->SetFixedHeight(kChipHeight);
  row->SetMargin({0, 12, 0, 0});
  return row;
}

}  // namespace

void CJzSearchHistoryWindow::InitWindow() {
  if (!Require("history_words_box", rows_) || !Require("clear_history_btn", clear_button_)) {
    rows_ = nullptr;
    return;
  }
  clear_button_->AttachClick(nbase::Bind(&CJzSearchHistoryWindow::OnClearClick, this));
}

bool CJzSearchHistoryWindow::RefreshHistoryWords() {
  if (!rows_ || words_.empty()) return false;
  rows_->RemoveAll();
  const int available = GetSize().width - kSideRoom;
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
    const int width = ui::MeasureText(word, chip->GetFont()).width + kChipPadding;
    chip->SetFixedSize({width, kChipHeight});
    used += width;
    // A chip wider than the row starts a new one even when it comes first.
    if (used > available) {
      row = AddRow(*rows_);
      used = width;
      first_in_row = true;
    }
    chip->SetMargin({first_in_row ? 0 : kChipGap, 0, 0, 0});
    row->Add(std::move(chip));
    first_in_row = false;
    used += kChipGap;
  }
  Resize({GetSize().width, rows_->GetCount() * kRowPitch + kWindowFrame});
  return true;
}

void CJzSearchHistoryWindow::OnChipClick(const ui::EventArgs& event) {
  Hide();
  const WString word = event.sender ? event.sender->GetToolTipText() : WString();
  if (word.empty()) return;
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    main->StartSearch(word, SearchSource::kHistory, false);
  }
}

void CJzSearchHistoryWindow::OnClearClick() {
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
  if (!mouse_tracking_) return;
  mouse_tracking_ = false;
  Hide();
}
