#pragma once

#include <vector>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/search/search.h"
#include "platform/kit/label.h"
#include "platform/kit/user_data.h"
#include "platform/kit/window.h"

namespace ui {
class Box;
class ListBox;
class Control;
}  // namespace ui
class CSearchLenovoAlbumBox;

// The drop-down under a search box. In history mode it lists the user's last keywords in two
// columns and the service's hot searches; in suggestion mode, the words that the service suggests
// for what is typed, with the typed text marked, under the drama that matches best. A click on a
// word searches it. The owner keeps one window of each mode it uses and fills it before every
// showing. It takes no focus, so the search box keeps the keyboard. UI thread only.
class CSearchHistoryWindow : public ui::WindowImplBase {
 public:
  enum class Mode { kHistory = 0, kSuggestions = 1 };

  explicit CSearchHistoryWindow(Mode mode) : mode_(mode) {}

  std::string GetWindowClassName() const override { return "JzClientSearchHistoryFrame"; }

  void SetHistoryWords(std::vector<WString> words) { words_ = std::move(words); }
  void SetSearchData(const WString& input, const search::SearchLenovoStruct& suggestions);
  // Rebuilds the view of the window's mode from what it was given.
  void RefreshContent();

  void OnHotSearchListResponse(const api::Reply<std::vector<search::HotSearchItem>>& answer);

  // The height that the suggestion view needs for what RefreshContent put in it.
  int GetSuggestionHeight() const;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "SearchHistoryUI.xml"; }
  void InitWindow() override;
  void OnKillFocus(HWND gainer) override;
  void OnMouseLeave() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  void ShowHistoryView();
  void ShowSuggestionView();
  void RequestHotSearchList();
  void AddHotRow(const search::HotSearchItem& item, int rank);

  void OnWordClick(const ui::EventArgs& event);
  void OnHotItemClick(const ui::EventArgs& event);
  void OnClearClick();

  const Mode mode_;
  std::vector<WString> words_;
  WString input_;
  search::SearchLenovoItemStruct best_match_;
  bool mouse_tracking_ = false;
  CancelableClient hot_list_;

  bool controls_found_ = false;
  ui::ListBox* history_box_ = nullptr;
  ui::Box* lenovo_box_ = nullptr;
  ui::Box* history_words_box_ = nullptr;
  ui::Box* left_column_ = nullptr;
  ui::Box* right_column_ = nullptr;
  ui::Box* hot_box_ = nullptr;
  ui::ListBox* lenovo_client_ = nullptr;
  ui::Box* album_box_ = nullptr;
  ui::Control* clear_button_ = nullptr;
  ui::Control* title_box_ = nullptr;
};

// One keyword, on the control that stands for it.
struct SearchKeyWord : ui::UserDataBase {
  explicit SearchKeyWord(WString text) : keyword(std::move(text)) {}
  WString keyword;
};

// Where `input` occurs in `word`, exactly and left to right, as segments of the two colours.
std::vector<ui::TextSegment> MarkInput(const WString& word, const WString& input, ui::Color plain,
                                       ui::Color match);
