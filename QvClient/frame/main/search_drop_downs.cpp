/*
 * Opens and closes the windows under a search box as the box reports focus and typing. Focus or an
 * emptied box brings the stored history; other text sends a request, and the history gives way
 * once suggestions arrive. The text that waits for an answer is kept in pending_keyword_, and an
 * answer that finds it empty is dropped. Windows are placed in screen coordinates when they are
 * shown, so the owner has to report its moves.
 */
#include "QvClient/frame/main/search_drop_downs.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/data/search/search.h"
#include "QvClient/frame/main/jz_search_history_window.h"
#include "QvClient/frame/main/search_history_window.h"
#include "QvClient/main/interface_component.h"
#include "platform/kit/control.h"
#include "platform/kit/theme.h"

namespace {

// Where a drop-down lies under its search box.
struct Placement {
  bool centred;  // Else at the box's left edge.
  int gap;
  bool box_width;  // The suggestions take the box's width.
};
// The figures are the theme's, which differ by edition.
Placement GetPlacement() {
  constexpr char kClass[] = "search_drop_down";
  // The theme is read again for each placing, and a value other than exactly "true" counts as
  // false.
  return {.centred = ui::GetClassAttribute(kClass, "centred") == "true",
          .gap = ui::GetClassFigure(kClass, "gap"),
          .box_width = ui::GetClassAttribute(kClass, "boxwidth") == "true"};
}

// `size` placed under `anchor`, in screen coordinates.
ui::Rect PlaceUnder(const ui::Rect& anchor, ui::Size size) {
  const Placement placement = GetPlacement();
  // For a box at left 100, 300 wide, with its bottom at 60, a centred drop-down 400 wide and a gap
  // of 4 give left 100 + (300 - 400) / 2 = 50 and top 64.
  const int left =
      placement.centred ? anchor.left + (anchor.Width() - size.width) / 2 : anchor.left;
  return ui::Rect::At({left, anchor.bottom + placement.gap}, size);
}

void Hide(ui::Window* window) {
  if (window) window->Hide();
}

bool IsUnderPointer(const ui::Window* window) {
  return window && window->IsVisible() && ui::IsCursorInWindow(window->GetHWND());
}

}  // namespace

CSearchDropDowns::CSearchDropDowns(ui::Control& anchor, SearchSource box)
    : anchor_(anchor), box_(box) {}

CSearchDropDowns::~CSearchDropDowns() {
  // The members are weak pointers, so letting go of them would not close the windows. A window
  // that was never made, or is already gone, is null here.
  for (ui::Window* window :
       std::initializer_list<ui::Window*>{history_.get(), chips_.get(), suggestions_.get()}) {
    if (window) window->Destroy();
  }
}

HWND CSearchDropDowns::GetOwner() const {
  const ui::Window* window = anchor_.GetWindow();
  return window ? window->GetHWND() : nullptr;
}

void CSearchDropDowns::OnFocus() {
  HideSuggestions();
  ShowHistory();
}

void CSearchDropDowns::OnTextChanged(const WString& text) {
  // Cleared on every change, a skipped one included, so an answer to the former text finds nothing
  // waiting and opens nothing.
  pending_keyword_.clear();
  // The exchange resets the flag, so one SkipNextChange covers one change.
  if (std::exchange(skip_next_change_, false)) return;
  if (text.empty()) {
    HideSuggestions();
    ShowHistory();
    return;
  }
  RequestSuggestions(text);
}

void CSearchDropDowns::RequestSuggestions(const WString& text) {
  const std::string token = GetLoginToken();
  // In such an edition the top bar's box asks nothing for a user without a login token.
  // pending_keyword_ stays empty then, as it was cleared by OnTextChanged.
  if (GetEdition().has_signed_in_banner_suggestions && IsOverBanner() && token.empty()) return;
  pending_keyword_ = text;
  suggestion_requests_.AddTaskToken(CDataCenter::GetInstance().SearchLenovo(
      token, text,
      CDataCenter::Parsed(search::search_parser::ReadSearchLenovo,
                          [this](const api::Reply<search::SearchLenovoStruct>& answer) {
                            // Without suggestions the history stays, as it would for none.
                            if (answer.record()) OnSuggestions(*answer.record());
                          })));
}

// Answers are not matched to their requests: each is shown for the text that waits now.
void CSearchDropDowns::OnSuggestions(const search::SearchLenovoStruct& suggestions) {
  // An answer without tips leaves whatever is open as it is, the history included.
  if (suggestions.searchTips.empty() || pending_keyword_.empty()) return;
  HideHistory();
  ShowSuggestions(pending_keyword_, suggestions);
}

void CSearchDropDowns::ShowHistory() {
  std::vector<WString> words = local_data::GetSearchHistory();
  const HWND owner = GetOwner();
  if (words.empty() || !owner) return;
  const ui::Rect anchor = anchor_.GetScreenRect();

  if (GetEdition().has_history_chips) {
    if (chips_) chips_->Destroy();
    chips_ = ui::Window::Create(std::make_unique<CJzSearchHistoryWindow>(),
                                {.kind = ui::WindowKind::kPopup,
                                 .parent = owner,
                                 .title = u"JzClientSearchHistoryWindow",
                                 .focus_on_click = false});
    if (!chips_) return;
    chips_->SetHistoryWords(std::move(words));
    // The size is asked for after the refresh, so that it can follow the new words. If the refresh
    // fails the window stays hidden, and the next showing destroys it.
    if (!chips_->RefreshHistoryWords()) return;
    chips_->SetRect(PlaceUnder(anchor, chips_->GetSize()));
    chips_->Show();
    return;
  }

  // Unlike the chips, this window is kept between showings and made again only when the weak
  // pointer has become empty.
  if (!history_) {
    history_ = ui::Window::Create(
        std::make_unique<CSearchHistoryWindow>(CSearchHistoryWindow::Mode::kHistory),
        {.kind = ui::WindowKind::kPopup,
         .parent = owner,
         .title = u"QvClientSearchHistoryWindow",
         .focus_on_click = false});
    if (!history_) return;
  }
  history_->SetHistoryWords(std::move(words));
  history_->SetRect(PlaceUnder(anchor, history_->GetSize()));
  // Shown first: the hot list that the view asks for is only filled into a visible window.
  history_->Show();
  history_->RefreshContent();
}

void CSearchDropDowns::ShowSuggestions(const WString& input,
                                       const search::SearchLenovoStruct& suggestions) {
  const HWND owner = GetOwner();
  if (suggestions.searchTips.empty() || !owner) return;
  if (!suggestions_) {
    suggestions_ = ui::Window::Create(
        std::make_unique<CSearchHistoryWindow>(CSearchHistoryWindow::Mode::kSuggestions),
        {.kind = ui::WindowKind::kPopup,
         .parent = owner,
         .title = EditionName(u"SearchLenovoWindow"),
         .focus_on_click = false});
    if (!suggestions_) return;
  }
  const ui::Rect anchor = anchor_.GetScreenRect();
  const int width = GetPlacement().box_width ? anchor.Width() : suggestions_->GetSize().width;
  // The order matters: RefreshContent builds the rows from the data just set, and
  // GetSuggestionHeight adds up the rows that the view then holds. Measured earlier, the window
  // would get the height of the previous answer.
  suggestions_->SetSearchData(input, suggestions);
  suggestions_->RefreshContent();
  suggestions_->SetRect(PlaceUnder(anchor, {width, suggestions_->GetSuggestionHeight()}));
  suggestions_->Show();
}

void CSearchDropDowns::HideHistory() {
  Hide(history_.get());
  Hide(chips_.get());
}

void CSearchDropDowns::HideSuggestions() {
  Hide(suggestions_.get());
}

// A search starts, or the box is left: an answer still to come is for nothing that waits.
void CSearchDropDowns::HideAll() {
  pending_keyword_.clear();
  suggestion_requests_.CancelTaskTokens();
  HideHistory();
  HideSuggestions();
}

bool CSearchDropDowns::IsShowing() const {
  for (const ui::Window* window :
       std::initializer_list<const ui::Window*>{history_.get(), chips_.get(), suggestions_.get()}) {
    if (window && window->IsVisible()) return true;
  }
  return false;
}

void CSearchDropDowns::OnOwnerMoved() {
  // An open drop-down does not follow the box, so it is hidden rather than left at the old place.
  // One under the pointer stays, as the user may be about to click in it.
  for (ui::Window* window :
       std::initializer_list<ui::Window*>{history_.get(), chips_.get(), suggestions_.get()}) {
    if (window && !IsUnderPointer(window)) window->Hide();
  }
}
