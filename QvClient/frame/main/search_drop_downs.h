#pragma once

#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/search/search.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/base/weak_callback.h"

namespace ui {
class Control;
}
namespace search {
struct SearchLenovoStruct;
}
class CSearchHistoryWindow;
class CJzSearchHistoryWindow;

// The drop-downs of one search box: its history while the box is empty, and the service's
// suggestions while the user types. The box keeps the keyboard all the while. Each search box has
// its own; they differ only in `box`, the source of what is typed there. UI thread only.
class CSearchDropDowns : public virtual nbase::SupportWeakCallback {
 public:
  // `anchor` is the search box's frame: the drop-downs lie under it, owned by its window.
  CSearchDropDowns(ui::Control& anchor, SearchSource box);
  ~CSearchDropDowns() override;

  // The box gained the focus, or was clicked.
  void OnFocus();
  void OnTextChanged(const WString& text);
  // The next change of the text is the program's and opens nothing.
  void SkipNextChange() { skip_next_change_ = true; }
  void HideAll();
  bool IsShowing() const;
  // Hides what the pointer is not over.
  void OnOwnerMoved();

  void ShowHistory();
  void ShowSuggestions(const WString& input, const search::SearchLenovoStruct& suggestions);

 private:
  void RequestSuggestions(const WString& text);
  void OnSuggestions(const search::SearchLenovoStruct& suggestions);
  void HideHistory();
  void HideSuggestions();
  HWND GetOwner() const;
  bool IsOverBanner() const { return box_ == SearchSource::kTopBar; }

  ui::Control& anchor_;
  const SearchSource box_;
  bool skip_next_change_ = false;
  WString pending_keyword_;  // The text last asked about; empty once it changed.
  CancelableClient suggestion_requests_;

  nbase::WeakPtr<CSearchHistoryWindow> history_;  // Edition A's.
  nbase::WeakPtr<CJzSearchHistoryWindow> chips_;  // Edition B's, made anew for each showing.
  nbase::WeakPtr<CSearchHistoryWindow> suggestions_;
};
