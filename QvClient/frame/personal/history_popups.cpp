/*
 * Fills, places and hides the two history pop-ups. The controller answers the history button and
 * hub events: it makes a window on first need, reloads it from the history, computes its rectangle
 * and then shows it. Hiding the full window after a play, lifting the cover and closing the
 * drop-down when the cursor leaves the button run as delayed UI tasks, which look up their window
 * or the main window afresh when they run. The drop-down rebuilds its cards on each load from a
 * pool that owns them, while the list only refers to them.
 */
#include "QvClient/frame/personal/history_popups.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/personal/history_windows.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/watch_history_model.h"
#include "platform/base/thread.h"
#include "platform/kit/theme.h"
#include "platform/kit/window_functions.h"

namespace {

constexpr std::size_t kTipEntries = 8;
constexpr nbase::Milliseconds kCoverDelay{200};
constexpr nbase::Milliseconds kLeaveCheckDelay{500};
constexpr char kTipSourcePage[] = "历史提示框";

}  // namespace

// The drop-down.

void CHistoryTipWindow::InitWindow() {
  ui::Control* more = nullptr;
  if (!Require("client", list_) || !Require("more", more)) {
    // A null list marks an incomplete skin. The load and ExposeCards test only this pointer, so it
    // is cleared even when just the button is missing.
    list_ = nullptr;
    return;
  }
  list_->Attach(ui::EventType::kScrollChange, [this] {
    SetFocus();
    ExposeCards();
  });
  more->AttachClick(nbase::Bind(&CHistoryTipWindow::OnMoreClick, this));
}

void CHistoryTipWindow::ReloadHistory() {
  LoadHistoryData(CWatchHistoryModel::GetInstance().GetList());
}

bool CHistoryTipWindow::LoadHistoryData(channel::HistoryList history) {
  if (history.empty()) {
    LOG(INFO) << "CHistoryTipWindow::LoadHistoryData history data is empty.";
    return false;
  }
  if (!list_) {
    LOG(ERROR) << "CHistoryTipWindow::LoadHistoryData client is null.";
    return false;
  }
  // The list must let go of the cards before the pool takes them back, because the pool hands the
  // same boxes out again below.
  list_->RemoveAll();
  cards_.RecycleAllBoxes();
  // The cut comes last so that unusable entries take no place: of twelve entries with three
  // invalid, nine remain and eight are shown, where cutting first could leave only five. The
  // stable sort keeps entries that compare equal in their incoming order.
  std::ranges::stable_sort(history, channel::historyparser::CompareByLocalTime);
  channel::historyparser::RemoveInvalidItems(history);
  if (history.size() > kTipEntries) history.resize(kTipEntries);
  for (const channel::SectionStruct& section :
       channel::historyparser::GroupHistoryForTip(history)) {
    if (section.sectionContents.empty()) {
      LOG(INFO) << "CHistoryTipWindow::LoadHistoryData card data of card "
                << nbase::WideToUtf8(section.name) << " in history is null.";
      continue;
    }
    CHistorySmallTipCardBox* card = cards_.TakeRecycledBox();
    card->SetSourcePage(kTipSourcePage);
    card->SetSourceChannel("");
    list_->AddUnowned(card);
    card->SetCardData(section);
  }
  list_->SetScrollPosY(0);
  // The positions that ExposeCards compares come from the layout, so the layout has to be brought
  // up to date first.
  UpdateLayout();
  ExposeCards();
  return true;
}

void CHistoryTipWindow::ExposeCards() {
  if (!list_) return;
  // The lower edge of the view, measured in the scrolled content. With a window 400 high scrolled
  // by 300, cards that start above 700 are told. Those already scrolled past are told too, and
  // again on each scroll.
  const int bottom = GetSize().height + list_->GetScrollPos().y;
  for (CHistorySmallTipCardBox* card : list_->GetItems<CHistorySmallTipCardBox>()) {
    if (card->GetPos().top < bottom) card->OnEnterView();
  }
}

void CHistoryTipWindow::OnMoreClick() {
  Hide();
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    main->ShowPersonalCenterTab(PersonalCenterTab::kHistory);
  }
}

// Both windows.

CHistoryWindows::CHistoryWindows() {
  registration_.Register<CHistoryWindowsInterface>(this);
  auto& hub = CEventHub::GetInstance();
  hub.Subscribe(AppEvent::kHistoryCardPlayed, nbase::Bind(&CHistoryWindows::OnCardPlayed, this));
  hub.Subscribe(AppEvent::kHistoryWindowHidden,
                nbase::Bind(&CHistoryWindows::OnFullWindowHidden, this));
}

void CHistoryWindows::ShowFullHistoryWindow() {
  CMainInterface* main = CInterfaceComponent::GetMainInterface();
  if (!main) return;
  main->ShowObscureCover();
  const HWND cover = main->GetObscureCoverHwnd();
  // The cover is the parent when it has a window, so that the history stands above it; otherwise
  // the main window serves for both parent and placement.
  const HWND parent = cover ? cover : main->GetHwnd();
  if (!full_window_) {
    full_window_ = ui::Window::Create(std::make_unique<CHistoryFullWindow>(),
                                      {.kind = ui::WindowKind::kPopup,
                                       .parent = parent,
                                       .title = EditionName(u"FullHistoryWindow")});
  }
  // The cover is already up at this point and has to be lifted again, or it would stay over the
  // main window with nothing on it.
  if (!full_window_) return main->HideObscureCover();
  full_window_->ReloadHistory();
  const ui::Rect over = ui::GetWindowRect(parent);
  const int width = full_window_->GetSize().width;
  // Centred across the parent and stretched from the theme's offset down to the parent's bottom
  // edge; only the window's width is its own. For a parent from 1000 to 2200 and a width of 800,
  // the left edge is 1200 and the right edge 2000.
  full_window_->SetRect({over.left + (over.Width() - width) / 2,
                         over.top + ui::GetClassFigure("over_window", "top"),
                         over.left + (over.Width() + width) / 2, over.bottom});
  full_window_->Show(ui::Activation::kTakeFocus);
}

void CHistoryWindows::OnCardPlayed() {
  nbase::ThreadManager::PostDelayedTask(
      kThreadUi, nbase::Bind(&CHistoryWindows::HideFullWindowAndCover, this), kCoverDelay);
}

void CHistoryWindows::OnFullWindowHidden() {
  // The full window has hidden itself before this event, so only the cover is left to lift.
  nbase::ThreadManager::PostDelayedTask(kThreadUi, nbase::Bind(&CHistoryWindows::HideCover, this),
                                        kCoverDelay);
}

void CHistoryWindows::HideFullWindowAndCover() {
  if (full_window_) full_window_->Hide();
  HideCover();
}

void CHistoryWindows::HideCover() {
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->HideObscureCover();
}

bool CHistoryWindows::ShowHistoryTip(HWND owner, const ui::Rect& button) {
  if (CWatchHistoryModel::GetInstance().GetList().empty()) return false;
  // The parent is given at creation, so a button in another window needs a new drop-down. The test
  // below relies on the weak pointer reading null once the old one is destroyed.
  if (tip_ && tip_->GetParent() != owner) tip_->Destroy();
  if (!tip_) {
    tip_ = ui::Window::Create(std::make_unique<CHistoryTipWindow>(),
                              {.kind = ui::WindowKind::kPopup,
                               .parent = owner,
                               .title = EditionName(u"HistoryTipWindow")});
  }
  if (!tip_) return false;
  tip_->ReloadHistory();
  // Centred under the button, the theme's gap below it, at its skin's size.
  const ui::Size size = tip_->GetSize();
  // A drop-down wider than the button gives a negative half, which moves it left: a button at 500
  // that is 40 wide and a window of 300 give 500 - 130 = 370.
  tip_->SetRect(ui::Rect::At({button.left + (button.Width() - size.width) / 2,
                              button.bottom + ui::GetClassFigure("history_tip_window", "gap")},
                             size));
  tip_->Show(ui::Activation::kTakeFocus);
  return true;
}

void CHistoryWindows::OnHistoryButtonLeft() {
  // The delay lets the cursor cross the gap between button and drop-down. If it is inside by then,
  // the drop-down stays until its own mouse-leave handler hides it.
  nbase::ThreadManager::PostDelayedTask(
      kThreadUi, nbase::Bind(&CHistoryWindows::HideTipUnlessPointed, this), kLeaveCheckDelay);
}

void CHistoryWindows::HideTipUnlessPointed() {
  if (tip_ && !ui::IsCursorInWindow(tip_->GetHWND())) tip_->Hide();
}
