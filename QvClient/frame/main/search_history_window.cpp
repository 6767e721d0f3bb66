/*
 * Fills one drop-down window that works in one of two modes, search history with a hot list or
 * suggestions with a best match. The owner hands over the words first and then calls
 * RefreshContent, which rebuilds the view for the mode. Each row carries its word or item as user
 * data, and the click handlers read it from there to start a search or a drama. The hot list comes
 * later by its own request and is filled in only if the window is still visible. Clicks on words,
 * clearing, loss of focus and a leaving pointer hide the window.
 */
#include "QvClient/frame/main/search_history_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/shell/notice.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/ui/catalogue/drama_launch.h"
#include "QvClient/ui/search/search_rows.h"
#include "platform/kit/controls.h"
#include "platform/kit/theme.h"
#include "utility/string.h"
#include "utility/uuid.h"

namespace {

constexpr int kHotListSize = 15;
constexpr std::size_t kHotTitleLength = 12;
constexpr int kNarrowRankFrom = 10;

// A hot search's row, the theme's: its height and top margin, its left margin and the gap before
// its title, narrower from the two-digit ranks on.
int HotRowFigure(std::string_view name) {
  return ui::GetClassFigure("search_hot_row", name);
}

std::unique_ptr<ui::Button> MakeWordButton(const WString& word) {
  auto button = std::make_unique<ui::Button>();
  button->SetAttribute("class", "search_history_word");
  button->SetText(word);
  // OnWordClick takes the word from this data, not from the button's text, so how the text is
  // shown does not affect the search.
  button->SetUserData(std::make_unique<SearchKeyWord>(word));
  return button;
}

struct HotItemData : ui::UserDataBase {
  // Copies the item, since the row outlives the reply it came from and is read again at the click.
  explicit HotItemData(const search::HotSearchItem& hot) : item(hot) {}
  search::HotSearchItem item;
};

}  // namespace

// Splits the word into matching and plain parts that together give the word again: "abcab" with
// input "ab" becomes "ab" marked, "c" plain, "ab" marked. The comparison is exact, upper and lower
// case included. A word without a match is one plain segment, and an empty word gives none.
std::vector<ui::TextSegment> MarkInput(const WString& word, const WString& input, ui::Color plain,
                                       ui::Color match) {
  std::vector<ui::TextSegment> segments;
  std::size_t from = 0;
  // An empty input would be found at every position without moving `from`, and the loop would
  // never end.
  if (!input.empty()) {
    for (auto at = word.find(input); at != WString::npos; at = word.find(input, from)) {
      if (at > from) segments.push_back({word.substr(from, at - from), plain});
      segments.push_back({input, match});
      // The search goes on behind the match, so matches do not overlap: "aaa" with "aa" gives "aa"
      // marked and "a" plain.
      from = at + input.size();
    }
  }
  if (from < word.size()) segments.push_back({word.substr(from), plain});
  return segments;
}

// Of the rows that the view holds, whatever height the skin gives them.
int CSearchHistoryWindow::GetSuggestionHeight() const {
  // Zero also stands for a window whose controls were not found, as the pointers below cannot be
  // used then.
  if (!controls_found_) return 0;
  const ui::Insets& padding = lenovo_box_->GetPadding();
  // The view's frame: the theme's border above and below its padding.
  int height =
      padding.top + padding.bottom + 2 * ui::GetClassFigure("search_history_frame", "border");
  // Adds fixed heights, so no layout is needed first, but the rows must be there: with padding 8
  // and 8, border 1, a card of 100 and three rows of 30 the sum is 16 + 2 + 100 + 90 = 208.
  if (album_box_->IsVisible()) height += album_box_->GetFixedHeight();
  for (int i = 0; i < lenovo_client_->GetCount(); ++i) {
    height += lenovo_client_->GetItemAt(i)->GetFixedHeight();
  }
  return height;
}

void CSearchHistoryWindow::InitWindow() {
  // The chain stops at the first control that is missing, which leaves the later ones unset. The
  // flag therefore guards the code that fills or measures the view.
  controls_found_ =
      Require("search_history_box", history_box_) && Require("search_lenovo_box", lenovo_box_) &&
      Require("history_words_box", history_words_box_) &&
      Require("left_history_client", left_column_) &&
      Require("right_history_client", right_column_) && Require("hotsearch_box", hot_box_) &&
      Require("lenovo_client", lenovo_client_) && Require("search_lenovo_album_box", album_box_) &&
      Require("clear_history_btn", clear_button_) && Require("top_title_box", title_box_);
  if (!controls_found_) return;
  lenovo_client_->SetAttribute("autohidescroll", "false");
  clear_button_->AttachClick(nbase::Bind(&CSearchHistoryWindow::OnClearClick, this));
  if (mode_ == Mode::kSuggestions) title_box_->SetVisible(false);
}

void CSearchHistoryWindow::SetSearchData(const WString& input,
                                         const search::SearchLenovoStruct& suggestions) {
  input_ = input;
  words_ = suggestions.searchTips;
  // Without a season the former best match is replaced by a default item, so that a card from an
  // earlier answer does not return.
  best_match_ = suggestions.seasonList.empty() ? search::SearchLenovoItemStruct()
                                               : suggestions.seasonList.front();
}

void CSearchHistoryWindow::RefreshContent() {
  if (!controls_found_) return;
  mode_ == Mode::kSuggestions ? ShowSuggestionView() : ShowHistoryView();
}

void CSearchHistoryWindow::ShowHistoryView() {
  history_box_->SetVisible(true);
  lenovo_box_->SetVisible(false);
  history_box_->SetScrollPosY(0);
  left_column_->RemoveAll();
  right_column_->RemoveAll();
  // Counts the buttons, not the words, so an empty word leaves no hole: "a", "", "b" puts a in the
  // left column and b in the right.
  int placed = 0;
  for (const WString& word : words_) {
    if (word.empty()) continue;
    auto button = MakeWordButton(word);
    button->AttachClick(nbase::Bind(&CSearchHistoryWindow::OnWordClick, this));
    (placed++ % 2 == 0 ? left_column_ : right_column_)->Add(std::move(button));
  }
  // Counts the empty words too, as the store may hold one.
  history_words_box_->SetFixedHeight((static_cast<int>(words_.size()) + 1) / 2 *
                                     ui::GetClassFigure("search_history_word", "height"));
  RequestHotSearchList();
}

void CSearchHistoryWindow::RequestHotSearchList() {
  // Drops a request still under way, so that quick refreshes do not fill the list, and report its
  // rows, more than once.
  hot_list_.CancelTaskTokens();
  hot_list_.AddTaskToken(CDataCenter::GetInstance().RequestHotSearchList(
      GetLoginToken(), 1, kHotListSize,
      CDataCenter::Parsed(search::search_parser::ReadHotSearchList,
                          std::bind_front(&CSearchHistoryWindow::OnHotSearchListResponse, this))));
}

void CSearchHistoryWindow::OnHotSearchListResponse(
    const api::Reply<std::vector<search::HotSearchItem>>& answer) {
  if (!answer.record()) {
    LOG(INFO) << "CSearchHistoryWindow hot search list is empty.";
    return;
  }
  // AddHotRow reports each row as seen, which would be untrue for a hidden window.
  if (!IsVisible() || !controls_found_) {
    LOG(INFO) << "CSearchHistoryWindow window invalid.";
    return;
  }
  // Cleared before the check for an empty list: an empty answer removes the old rows, whereas a
  // failed one above keeps them.
  hot_box_->RemoveAll();
  const std::vector<search::HotSearchItem>& items = *answer.record();
  if (items.empty()) {
    LOG(INFO) << "CSearchHistoryWindow hot search list size < 0.";
    return;
  }
  int rank = 0;
  for (const search::HotSearchItem& item : items) {
    // The rank rises only for entries that get a row, so drama ids 7, 0, 9 are numbered 1 and 2
    // without a gap.
    if (item.dramaId != 0) AddHotRow(item, ++rank);
  }
  // The skipped entries keep their room.
  hot_box_->SetFixedHeight(static_cast<int>(items.size()) *
                           (HotRowFigure("height") + HotRowFigure("top")));
}

void CSearchHistoryWindow::AddHotRow(const search::HotSearchItem& item, int rank) {
  const bool narrow = rank >= kNarrowRankFrom;
  auto* row = hot_box_->Add(std::make_unique<ui::HBox>());
  row->SetFixedSize({ui::kStretch, HotRowFigure("height")});
  row->SetMargin({HotRowFigure(narrow ? "narrowleft" : "left"), HotRowFigure("top"), 0, 0});

  auto* number = row->Add(std::make_unique<ui::Label>());
  number->SetAttribute("class", std::string("search_hot_rank ") + HotRankClass(rank));
  number->SetText(nbase::Utf8ToWide(std::to_string(rank) + "."));

  WString title = nbase::Utf8ToWide(item.title);
  const WStringView head = nbase::CutText(title, kHotTitleLength);
  // The shortened text is built in full before it replaces the title that `head` was cut from. The
  // reports below use the item's own title, uncut.
  if (head.size() < title.size()) title = WString(head) + u"...";
  auto* button = row->Add(std::make_unique<ui::Button>());
  button->SetAttribute("class", "search_hot_title");
  button->SetText(title);
  button->SetMargin({HotRowFigure(narrow ? "narrowtitlegap" : "titlegap"), 0, 0, 0});
  button->SetUserData(std::make_unique<HotItemData>(item));
  button->AttachClick(nbase::Bind(&CSearchHistoryWindow::OnHotItemClick, this));

  analytics::ReportContentExposureFromSection(item.title, std::to_string(item.dramaId),
                                              kSearchExposurePage, kSearchRecommendGroup,
                                              kSearchAllSection, kLongVideoContent, "");
}

void CSearchHistoryWindow::ShowSuggestionView() {
  // Without words the view stays as it was, card included.
  if (words_.empty()) return;
  history_box_->SetVisible(false);
  lenovo_box_->SetVisible(true);
  lenovo_client_->RemoveAll();
  album_box_->SetVisible(false);

  // The card needs a best match with a numeric id; otherwise the box stays hidden, as set above,
  // and just the words are listed.
  if (utility::string::is_integer(best_match_.id)) {
    // The card is made once and used again for later answers. The cast gives null if the box's
    // first child is something else, and no card is shown then.
    auto* card = album_box_->GetCount() > 0
                     ? dynamic_cast<CSearchLenovoAlbumBox*>(album_box_->GetItemAt(0))
                     : album_box_->Add(std::make_unique<CSearchLenovoAlbumBox>());
    if (card) {
      // A card that is shown again starts from nothing, in both editions.
      card->Reset();
      card->SetSuggestion(best_match_);
      album_box_->SetVisible(true);
    }
  }

  const ui::Color plain = ui::ParseColor("search_plain");
  const ui::Color match = ui::ParseColor("search_match");
  for (const WString& word : words_) {
    if (word.empty()) continue;
    auto* button = lenovo_client_->Add(std::make_unique<ui::Button>());
    button->SetAttribute("class", "search_suggestion");
    if (!input_.empty()) button->SetTextSegments(MarkInput(word, input_, plain, match));
    // The row keeps the whole word here, since its visible text is split into segments.
    button->SetUserData(std::make_unique<SearchKeyWord>(word));
    button->AttachClick(nbase::Bind(&CSearchHistoryWindow::OnWordClick, this));
  }
  lenovo_client_->SetScrollPosY(0);
}

void CSearchHistoryWindow::OnWordClick(const ui::EventArgs& event) {
  // Hides before the search starts, and also when the button turns out to carry no word.
  Hide();
  const auto* keyword = event.sender ? event.sender->GetUserData<SearchKeyWord>() : nullptr;
  if (!keyword || keyword->keyword.empty()) return;
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    // The same handler serves both views, so the mode decides which source the search is started
    // with.
    const auto source =
        mode_ == Mode::kSuggestions ? SearchSource::kSuggestion : SearchSource::kHistory;
    main->StartSearch(keyword->keyword, source, false);
  }
}

void CSearchHistoryWindow::OnHotItemClick(const ui::EventArgs& event) {
  const auto* data = event.sender ? event.sender->GetUserData<HotItemData>() : nullptr;
  if (!data || data->item.dramaId == 0) return;
  const search::HotSearchItem* item = &data->item;
  // One id goes to both the launch and the click report, so that the two can be matched.
  const std::string uuid = utility::uuid::GenerateGUID();
  StartDrama(item->dramaId, uuid, {});
  analytics::ReportContentClickFromSection(uuid, item->title, std::to_string(item->dramaId),
                                           kSearchExposurePage, kSearchRecommendGroup,
                                           kSearchAllSection, kLongVideoContent, "");
}

void CSearchHistoryWindow::OnClearClick() {
  // The owner is read while the window is still up, and the notice is given to it because this
  // window is hidden by then.
  const HWND owner = GetParent();
  const bool cleared = local_data::ClearSearchHistory();
  Hide();
  if (!cleared) ShowNotice(owner, u"清除失败，请稍后重试", NoticeKind::kFailure);
}

void CSearchHistoryWindow::OnKillFocus(HWND) {
  Hide();
}

LRESULT CSearchHistoryWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_MOUSEMOVE) mouse_tracking_ = true;
  return WindowImplBase::HandleMessage(message);
}

void CSearchHistoryWindow::OnMouseLeave() {
  // Only once the pointer was inside: a drop-down that opens under a still pointer stays.
  if (!mouse_tracking_) return;
  // Reset so that the pointer has to enter again before leaving can hide the window the next time.
  mouse_tracking_ = false;
  Hide();
}
