/*
 * Builds the cards of the search page: the precise hits in one column, the series with a tab and a
 * page each, and the recommendations, whose pages are fetched when their tab is shown. SetCardData
 * replaces a card's content, reusing recycled boxes where it can. ApplyDisplayMode then sizes the
 * rows, folds them to two and returns the card's height, while Unfold shows the rest. A tab and
 * its page carry the same series id, which is how a click or a late answer finds its page. When a
 * series or recommendation page changes, a posted message asks the window for a new layout.
 */
#include "QvClient/ui/search/search_cards.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "QvClient/ui/search/search_album_box.h"
#include "QvClient/ui/search/search_vertical_album_box.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "platform/kit/controls.h"
#include "platform/kit/text_metrics.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"

namespace {

// For precise hits a row is one card; for series and recommendations it is a line of several.
constexpr int kFoldedRows = 2;
// The name of the line that marks a page as failed. OnRecommendTab looks for it to ask again,
// ApplyDisplayMode to choose the page's height.
constexpr char kFailedLine[] = "recommend_failed";
constexpr std::size_t kLongReason = 12;
// Counts the promoted hit as well.
constexpr std::size_t kMaxRecommendations = 10;
// The tab strip's arrows follow its size once its layout has settled.
constexpr nbase::Milliseconds kScrollButtonsDelay{200};

// The cards' figures, the theme's: their padding, the room of the precise card's and the series
// cards' unfold buttons, the heights of the title band, the tab band and the recommendation's
// header, the line of a recommendation page whose dramas did not come, what a long reason adds to
// the first row, the window width up to which a page has fewer columns and the columns, how far
// the tab arrows scroll, and how far a series card must have come into view to count as seen.
int Figure(std::string_view name) {
  return ui::GetClassFigure("search_cards", name);
}

// A series or recommendation page's item: as wide as its vertical card, as high as its class says.
ui::Size GetSeriesItemSize(std::string_view card_class, bool narrow) {
  return {ui::GetClassFigure("search_vertical_card", narrow ? "narrowwidth" : "width"),
          ui::GetClassFigure(card_class, narrow ? "narrowitemheight" : "itemheight")};
}

void LogEmptyData() {
  LOG(ERROR) << "card data of"
             << "card_data.card_title_"
             << "is empty.";
}

template <typename Box, typename... Args>
Box* TakeBox(std::unique_ptr<CCustomBaseBox>& recycled, Args&&... args) {
  // A recycled box of the wanted type is reset and used again, and args are then ignored, so what
  // they would have set keeps its earlier value. With no box, or one of another type, a new one
  // takes its place. The caller's unique_ptr stays the owner either way; the result is only a view
  // of it.
  if (auto* box = dynamic_cast<Box*>(recycled.get())) {
    box->Reset();
    return box;
  }
  recycled = std::make_unique<Box>(std::forward<Args>(args)...);
  return static_cast<Box*>(recycled.get());
}

}  // namespace

// The precise card.

bool CSearchPreciseCardBox::InitBox() {
  // The click is attached after the lookups, since unfold_ is null until its own has succeeded.
  if (!LoadSkin() || !Require("client", client_) || !Require("unfold_all", unfold_)) return false;
  unfold_->AttachClick(nbase::Bind(&CSearchPreciseCardBox::Unfold, this));
  return true;
}

void CSearchPreciseCardBox::SetSearchKeyword(const std::string& keyword,
                                             const std::string& keyword_type) {
  keyword_ = keyword;
  keyword_type_ = keyword_type;
}

void CSearchPreciseCardBox::SetCardData(const std::vector<search::SearchAlbumStruct>& hits) {
  // Without controls or hits the cards already shown are left as they are.
  if (!IsInitialized()) return;
  if (hits.empty()) return LogEmptyData();
  client_->RemoveAll();
  for (const search::SearchAlbumStruct& hit : hits) {
    std::unique_ptr<CCustomBaseBox> box = TakeRecycledBox();
    auto* card = TakeBox<CSearchAlbumBox>(box, CSearchAlbumBox::Kind::kPrecise);
    // The pointer in card stays valid, because the move hands over the box's ownership and not the
    // box itself. client_ gets the card unowned below, so it must not be the one to delete it.
    AddOwnedBox(std::move(box));
    CopyLabelsTo(*card);
    card->SetSearchKeyword(keyword_, keyword_type_);
    client_->AddUnowned(card);
    // Comes after the card has joined client_: on a card that is not initialised it would store
    // the hit but fill no label.
    card->SetAlbumData(hit);
  }
  // A first guess for new content; ApplyDisplayMode decides again with unfolded_ taken into
  // account.
  unfold_->SetVisible(hits.size() > kFoldedRows);
}

int CSearchPreciseCardBox::ApplyDisplayMode(int mode) {
  CCustomBaseBox::SetDisplayMode(mode);
  if (!IsInitialized()) return 0;
  const int count = client_->GetCount();
  // Each row is a precise hit's card.
  const int row =
      ui::GetClassFigure(mode == 2 ? "search_album_narrow" : "search_album_wide", "preciseheight");
  // The height with all cards shown, which stands for one or two cards or once unfolded.
  int height = Figure("padding") + count * row;
  const bool folds = !unfolded_ && count > kFoldedRows;
  if (folds) {
    // Folded, five cards take the padding, two rows and the button's room, and the button says
    // that 3 are left.
    height = Figure("padding") + kFoldedRows * row + Figure("unfoldroom");
    unfold_->SetText(u"剩余" + nbase::Utf8ToWide(std::to_string(count - kFoldedRows)) + u"部作品");
  }
  unfold_->SetVisible(folds);
  SetFixedHeight(height);
  for (int i = 0; i < count; ++i) {
    auto* card = dynamic_cast<CCustomBaseBox*>(client_->GetItemAt(i));
    if (!card) continue;
    // Hidden cards get the mode too, so they already have their size when Unfold shows them.
    card->ApplyDisplayMode(mode);
    card->SetVisible(!folds || i < kFoldedRows);
  }
  return height;
}

void CSearchPreciseCardBox::Unfold() {
  unfold_->SetVisible(false);
  // Keeps a later ApplyDisplayMode from folding the cards again.
  unfolded_ = true;
  const int count = client_->GetCount();
  for (int i = 0; i < count; ++i) client_->GetItemAt(i)->SetVisible(true);
  SetFixedHeight(count * ui::GetClassFigure(
                             GetDisplayMode() == 1 ? "search_album_wide" : "search_album_narrow",
                             "preciseheight"));
  // Runs last, when the cards are visible: OnEnterView passes over hidden ones, so those just
  // unfolded were not told before.
  OnEnterView();
}

void CSearchPreciseCardBox::OnEnterView() {
  if (!IsInitialized()) return;
  for (auto* card : client_->GetItems<CCustomBaseBox>()) {
    if (card->IsVisible()) card->OnEnterView();
  }
}

void CSearchPreciseCardBox::ClearItems() {
  if (IsInitialized()) client_->RemoveAll();
}

void CSearchPreciseCardBox::Reset() {
  CCustomBaseBox::Reset();
  if (IsInitialized()) unfold_->SetVisible(false);
}

// The series card.

CSearchTabsCardBox::CSearchTabsCardBox() {
  SetExposureOffset(Figure("exposureoffset"));
}

bool CSearchTabsCardBox::InitBox() {
  // Only proves that the skin has this control; the pointer is not kept.
  ui::Control* client_parent = nullptr;
  return LoadSkin() && Require("title_box", title_box_) && Require("title", title_) &&
         Require("sub_title", sub_title_) && Require("tabs_box", tabs_box_) &&
         Require("tab_title_box", tab_strip_) && Require("left_scroll", left_scroll_) &&
         Require("right_scroll", right_scroll_) && Require("client_parent", client_parent) &&
         Require("client", client_) && Require("unfold_all", unfold_);
}

bool CSearchTabsCardBox::BindEvents() {
  unfold_->AttachClick(nbase::Bind(&CSearchTabsCardBox::Unfold, this));
  // The sign gives the direction: ScrollTabs goes left for a negative step and right for a
  // positive one.
  left_scroll_->AttachClick(
      nbase::Bind(&CSearchTabsCardBox::ScrollTabs, this, -Figure("scrollstep")));
  right_scroll_->AttachClick(
      nbase::Bind(&CSearchTabsCardBox::ScrollTabs, this, Figure("scrollstep")));
  // The delayed task holds the card weakly, since the card may be gone before the 200 milliseconds
  // are over.
  tab_strip_->Attach(ui::EventType::kResize, [this] {
    nbase::ThreadManager::PostDelayedTask(
        kThreadUi, ToWeakCallback([this] { UpdateScrollButtons(); }), kScrollButtonsDelay);
  });
  return true;
}

void CSearchTabsCardBox::SetSearchKeyword(const std::string& keyword,
                                          const std::string& keyword_type) {
  keyword_ = keyword;
  keyword_type_ = keyword_type;
}

void CSearchTabsCardBox::SetCardData(const std::vector<search::SearchSeriesStruct>& series) {
  if (!HasControls()) return;
  if (series.empty()) return LogEmptyData();
  RemovePagesAndTabs();
  const search::SearchSeriesStruct& first = series.front();
  title_->SetText(first.name);
  // Shown for a single series, with the count the service gave; the tabs further down count the
  // entries of seasonList instead.
  sub_title_->SetText(u"共 " + nbase::Utf8ToWide(std::to_string(first.count)) + u" 部");
  // One series gets the title band, several get the tabs; GetHeaderHeight later reads this
  // visibility.
  title_box_->SetVisible(series.size() == 1);
  tabs_box_->SetVisible(series.size() > 1);

  // Joins the card's tabs into one group. Series 7 in front gives "series_tab_group_7", a name the
  // recommendation card's tabs don't share.
  const std::string group = "series_tab_group_" + std::to_string(first.id);
  bool first_page = true;
  for (const search::SearchSeriesStruct& entry : series) {
    const WString text =
        entry.name + u" · 共" + nbase::Utf8ToWide(std::to_string(entry.seasonList.size())) + u"部";
    AddTab(text, entry.id, group, nbase::Bind(&CSearchTabsCardBox::OnTabSelected, this));
    // exchange yields true once and false from then on, so the first page alone starts visible.
    ui::Box* page = AddPage(entry.id, std::exchange(first_page, false));
    FillPage(*page, entry.seasonList, false, false);
  }
  // SelectFirstTab selects without a notification, so the handler is called by hand, after all
  // pages exist.
  if (ui::Option* tab = SelectFirstTab()) OnTab(tab);
}

ui::Option* CSearchTabsCardBox::AddTab(const WString& text, std::int64_t id,
                                       const std::string& group, ui::EventHandler on_select) {
  auto* tab = tab_strip_->Add(std::make_unique<ui::Option>());
  tab->SetGroup(group);
  tab->SetUserDataID(id);
  tab->Attach(ui::EventType::kSelect, std::move(on_select));
  tab->SetAttribute("class", "search_series_tab");
  tab->SetText(text);
  const ui::Insets& padding = tab->GetTextPadding();
  // Measured after the class and text are set, because it reads the tab's font and padding. A text
  // 80 wide with 12 of padding on each side gives 104.
  tab->SetFixedWidth(ui::MeasureText(text, tab->GetFont()).width + padding.left + padding.right);
  return tab;
}

ui::Option* CSearchTabsCardBox::SelectFirstTab() {
  // Null when there are no tabs, so callers test the result before using it.
  auto* tab =
      tab_strip_->GetCount() > 0 ? dynamic_cast<ui::Option*>(tab_strip_->GetItemAt(0)) : nullptr;
  if (tab) tab->SetSelected(true, ui::Notify::kNo);
  return tab;
}

ui::Box* CSearchTabsCardBox::AddPage(std::int64_t id, bool visible) {
  auto* page = client_->Add(std::make_unique<ui::VBox>());
  // Must equal the id of the page's tab, or the tab finds no page.
  page->SetUserDataID(id);
  page->SetVisible(visible);
  return page;
}

ui::Box* CSearchTabsCardBox::FindPage(std::int64_t id) const {
  for (auto* page : client_->GetItems<ui::Box>()) {
    if (page->GetUserDataID() == id) return page;
  }
  return nullptr;
}

bool CSearchTabsCardBox::ShowPage(std::int64_t id) {
  bool found = false;
  for (auto* page : client_->GetItems<ui::Box>()) {
    // Hides the other pages in the same pass. An id without a page therefore hides them all, and
    // the result is false.
    page->SetVisible(page->GetUserDataID() == id);
    found = found || page->IsVisible();
  }
  return found;
}

ui::Box* CSearchTabsCardBox::GetVisiblePage() const {
  for (auto* page : client_->GetItems<ui::Box>()) {
    // A page still waiting for its answer has no children and is passed over, so callers must
    // expect null.
    if (page->IsVisible() && page->GetCount() > 0) return page;
  }
  return nullptr;
}

void CSearchTabsCardBox::FillPage(ui::Box& page,
                                  const std::vector<search::SearchAlbumStruct>& seasons,
                                  bool recommendation, bool without_hits) {
  const ui::Window* window = GetWindow();
  // Without a window the wide column count applies. The count is taken while filling;
  // ApplyDisplayMode resizes the rows but doesn't spread the cards anew.
  const bool narrow = window && window->GetSize().width <= Figure("narrowwindow");
  const int columns = Figure(narrow ? "narrowcolumns" : "columns");
  const auto add_row = [&] {
    auto* row = page.Add(std::make_unique<CHCategoryCardBox>());
    row->Reset();
    CopyLabelsTo(*row);
    return row;
  };
  // The first row exists before any season is looked at, so even a page without a usable season
  // has one child.
  CHCategoryCardBox* row = add_row();
  using Kind = CSearchVerticalAlbumBox::Kind;
  for (const search::SearchAlbumStruct& season : seasons) {
    // A season without a valid id gets no card and takes no place in its row.
    if (season.id <= 0) continue;
    // Tested before adding, so a full last row starts no empty one. With 4 columns, 8 seasons make
    // 2 rows and 10 make rows of 4, 4 and 2.
    if (row->GetCount() == columns) row = add_row();
    std::unique_ptr<CCustomBaseBox> box = TakeRecycledBox();
    auto* card = TakeBox<CSearchVerticalAlbumBox>(
        box, recommendation ? Kind::kRecommendation : Kind::kSeries);
    AddOwnedBox(std::move(box));
    // TakeBox ignores its arguments for a recycled card, so the kind is set here again; this is
    // also where the kind without hits comes in.
    if (recommendation)
      card->SetKind(without_hits ? Kind::kRecommendationWithoutHits : Kind::kRecommendation);
    card->SetSearchKeyword(keyword_, keyword_type_);
    row->AddAlbumBox(card);
    // Follows the same order as the precise card: join the row first, then take the data.
    card->SetSearchAlbum(season);
  }
}

void CSearchTabsCardBox::OnTabSelected(const ui::EventArgs& event) {
  OnTab(event.sender);
}

void CSearchTabsCardBox::OnTab(ui::Control* option) {
  // An id of 0 or less names no series.
  if (!option || client_->GetCount() == 0 || option->GetUserDataID() <= 0) return;
  if (!ShowPage(option->GetUserDataID())) return;
  OnEnterView();
  // A newly shown page starts folded, and the layout asked for next works out its height.
  unfolded_ = false;
  PostRelayout();
}

void CSearchTabsCardBox::PostRelayout() const {
  // Posted, so the layout runs after the current handler has returned. A card without a window
  // asks for nothing.
  if (const ui::Window* window = GetWindow())
    ui::PostMessage(window->GetHWND(), UWM_SEARCH_RELAYOUT);
}

ui::Size CSearchTabsCardBox::GetItemSize() const {
  return GetSeriesItemSize("search_series_card", GetDisplayMode() == 2);
}

int CSearchTabsCardBox::GetHeaderHeight() const {
  return title_box_->IsVisible() ? Figure("titleband") : Figure("tabband");
}

// Both series cards fold their pages to two rows; the recommendation card folds again each time.
int CSearchTabsCardBox::ApplyDisplayMode(int mode) {
  CCustomBaseBox::SetDisplayMode(mode);
  // No pages means no height, not even for the header.
  if (!HasControls() || client_->GetCount() == 0) return 0;
  const int h = GetItemSize().height;
  const bool unfolded = KeepsUnfolded() && unfolded_;
  int result = 0;
  bool first_page = true;
  for (auto* page : client_->GetItems<ui::Box>()) {
    int shown = 0;
    int extra = 0;
    bool has_hidden_rows = false;
    bool first_row = true;
    for (auto* row : page->GetItems<CHCategoryCardBox>()) {
      // The right side of && runs only on the first page, so exchange is used up by that page's
      // first row and no other row grows.
      const int grows = first_page && std::exchange(first_row, false) ? GetFirstRowExtra() : 0;
      extra += grows;
      row->SetFixedHeight(h + grows);
      row->ApplyDisplayMode(mode);
      // shown counts the rows shown so far: the first two pass, the third finds 2 and is hidden
      // unless the card is unfolded.
      const bool show = unfolded || shown < kFoldedRows;
      row->SetVisible(show);
      shown += show ? 1 : 0;
      has_hidden_rows = has_hidden_rows || !show;
    }
    first_page = false;
    // Rows of hidden pages were sized above all the same, but the visible page alone decides the
    // card's height.
    if (!page->IsVisible() || page->GetCount() == 0) continue;
    // A failed page has no card rows to count, so its height comes from the theme's figure for the
    // line.
    if (page->Find(kFailedLine)) {
      result = Figure("failedline") + Figure("padding");
      unfold_->SetVisible(false);
      continue;
    }
    // One row, or any number when unfolded, takes its full height and needs no button. With items
    // 300 high and a padding of 20, one row gives 320.
    if (shown < kFoldedRows || unfolded) {
      result = h * shown + Figure("padding");
      unfold_->SetVisible(false);
      if (KeepsUnfolded()) unfolded_ = true;
    } else {
      // Exactly two rows leave nothing hidden and get no room for the button; a third adds it.
      result =
          kFoldedRows * h + Figure("padding") + (has_hidden_rows ? Figure("rowsunfoldroom") : 0);
      unfold_->SetVisible(has_hidden_rows);
      if (KeepsUnfolded() && has_hidden_rows) unfolded_ = false;
    }
    // Adds what the first row has grown by; it is 0 on pages after the first.
    result += extra;
  }
  // A visible page that is still empty leaves result at 0, so the card shrinks to its header.
  const int height = result + GetHeaderHeight();
  SetFixedHeight(height);
  return height;
}

void CSearchTabsCardBox::Unfold() {
  unfold_->SetVisible(false);
  unfolded_ = true;
  ui::Box* page = GetVisiblePage();
  if (!page) return;
  for (ui::Control* row : page->GetItems<ui::Control>()) row->SetVisible(true);
  // Set directly, because ApplyDisplayMode would fold the page again where KeepsUnfolded() is
  // false.
  SetFixedHeight(GetItemSize().height * page->GetCount() + Figure("padding") + GetHeaderHeight());
  // Tells the rows that have just become visible; they were skipped while hidden.
  OnEnterView();
}

void CSearchTabsCardBox::OnEnterView() {
  if (!HasControls()) return;
  ui::Box* page = GetVisiblePage();
  if (!page) return;
  for (auto* row : page->GetItems<CCustomBaseBox>()) {
    if (row->IsVisible()) row->OnEnterView();
  }
}

void CSearchTabsCardBox::RemovePagesAndTabs() {
  // Pages and tabs go together, since each tab finds its page by id.
  client_->RemoveAll();
  tab_strip_->RemoveAll();
}

void CSearchTabsCardBox::ClearItems() {
  if (!HasControls()) return;
  RemovePagesAndTabs();
  title_->SetText({});
  sub_title_->SetText({});
}

void CSearchTabsCardBox::Reset() {
  CCustomBaseBox::Reset();
  // Otherwise a reused card could open its next content unfolded.
  unfolded_ = false;
  if (HasControls()) unfold_->SetVisible(false);
}

void CSearchTabsCardBox::ScrollTabs(int step) {
  const int x = tab_strip_->GetScrollPos().x;
  const int range = tab_strip_->GetScrollRange().x;
  // A step one way enables the other button again. A button is disabled only by a click that finds
  // the end already reached: from 30, a step of -100 stops at 0, and the next click turns the left
  // one off.
  if (step < 0) {
    if (!right_scroll_->IsEnabled()) right_scroll_->SetEnabled(true);
    if (x > 0) {
      tab_strip_->SetScrollPosX(std::max(x + step, 0));
    } else {
      left_scroll_->SetEnabled(false);
    }
    return;
  }
  if (!left_scroll_->IsEnabled()) left_scroll_->SetEnabled(true);
  if (x >= range) {
    right_scroll_->SetEnabled(false);
  } else {
    // Held to the range: from 200 of 250, a step of 100 ends at 250.
    tab_strip_->SetScrollPosX(std::min(x + step, range));
  }
}

void CSearchTabsCardBox::UpdateScrollButtons() {
  // Both arrows disappear when all tabs fit and there is nothing to scroll.
  const bool scrolls = tab_strip_->GetScrollRange().x >= 1;
  left_scroll_->SetVisible(scrolls);
  right_scroll_->SetVisible(scrolls);
}

// The recommendation card.

void CSearchTabsRecommendCardBox::SetCardData(const std::vector<search::SearchSeriesStruct>& series,
                                              const search::SearchAlbumStruct& promotion) {
  if (!HasControls()) return;
  promotion_ = promotion;
  title_->SetText(u"相关影视推荐");
  if (series.empty()) return LogEmptyData();
  // Kept because pages are requested later, tab by tab, and answers are matched against this list.
  series_ = series;
  RemovePagesAndTabs();
  tabs_box_->SetVisible(series.size() > 1);
  const std::string group = "series_recommend_tab_group_" + std::to_string(series.front().id);
  bool first_page = true;
  for (const search::SearchSeriesStruct& entry : series) {
    AddTab(entry.name, entry.id, group,
           [this](const ui::EventArgs& event) { OnRecommendTab(event.sender); });
    // Pages start empty; OnSearchRecommendResponse fills them.
    AddPage(entry.id, std::exchange(first_page, false));
  }
  // Called by hand as in the series card, which here also requests the first page.
  if (ui::Option* tab = SelectFirstTab()) OnRecommendTab(tab);
}

void CSearchTabsRecommendCardBox::OnRecommendTab(ui::Control* option) {
  if (!option || client_->GetCount() == 0 || option->GetUserDataID() <= 0) return;
  const std::int64_t id = option->GetUserDataID();
  ShowPage(id);
  ui::Box* page = FindPage(id);
  // A page that did not come asks again each time it is shown.
  if (page && page->GetCount() > 0 && !page->Find(kFailedLine)) return PostRelayout();
  const auto series = std::ranges::find(series_, id, &search::SearchSeriesStruct::id);
  if (series == series_.end()) return;
  LOG(INFO) << "[RELATED RECOM]request recommend list of " << nbase::WideToUtf8(series->name) << ' '
            << id;
  RequestRecommendations(*series);
}

// The card's going cancels the request.
void CSearchTabsRecommendCardBox::RequestRecommendations(const search::SearchSeriesStruct& series) {
  // The series id is bound into the callback, so the answer reaches its own page even if another
  // tab has been chosen meanwhile.
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestSearchRecommend(
      GetLoginToken(), series.id,
      CDataCenter::Parsed(search::search_parser::ReadSearchRecommendList,
                          std::bind_front(&CSearchTabsRecommendCardBox::OnSearchRecommendResponse,
                                          this, series.id))));
}

void CSearchTabsRecommendCardBox::OnSearchRecommendResponse(
    std::int64_t id, const api::Reply<std::vector<search::SearchAlbumStruct>>& answer) {
  // Also an answer for the series of an earlier search, while this one has it too.
  const auto series = std::ranges::find(series_, id, &search::SearchSeriesStruct::id);
  if (id <= 0 || series == series_.end() || !HasControls()) return;
  std::vector<search::SearchAlbumStruct> hits;
  // A failed request has no record and leaves hits empty, so it ends in the same failed page as an
  // empty list.
  if (answer.record()) {
    hits = *answer.record();
    // The promoted hit leads the first series' page. It is added to any record, so an empty list
    // still gives that page one card.
    if (series == series_.begin() && promotion_.id > 0) hits.insert(hits.begin(), promotion_);
  }
  if (hits.empty()) {
    LOG(INFO) << "[RELATED RECOM]response recommend list of " << id << " gets empty list.";
    if (ui::Box* page = FindPage(id)) ShowFailedPage(*page, id);
    return;
  }
  LOG(INFO) << "[RELATED RECOM]response recommend list of " << id << " gets " << hits.size();
  // Cut after the promoted hit went in: ten hits and the promotion make 11, and the last one drops
  // out.
  if (hits.size() > kMaxRecommendations) hits.resize(kMaxRecommendations);
  series->seasonList = hits;
  ui::Box* page = FindPage(id);
  if (!page) return;
  // Also takes away a failed line; if it stayed, the page would still count as failed.
  page->RemoveAll();
  FillPage(*page, hits, true, no_series_);
  PostRelayout();
  // The cards came after the card entered the view, so they would otherwise miss that call.
  if (IsInView()) OnEnterView();
}

// Says that the page's dramas could not be had, with a retry that asks for them again.
void CSearchTabsRecommendCardBox::ShowFailedPage(ui::Box& page, std::int64_t id) {
  // Emptied first, so a retry that fails again doesn't put a second line under the first.
  page.RemoveAll();
  auto* line = page.Emplace<ui::HBox>();
  line->SetName(kFailedLine);
  line->SetFixedHeight(Figure("failedline"));
  line->SetAttribute("class", "search_failed_line");
  auto* text = line->Emplace<ui::Label>();
  text->SetAttribute("class", "search_failed_text");
  text->SetText(u"相关推荐加载失败");
  auto* retry = line->Emplace<ui::Button>();
  retry->SetName("recommend_retry");
  retry->SetAttribute("class", "secondary search_failed_retry");
  retry->SetText(u"重试");
  // Keeps the id rather than the series, since a later SetCardData may replace series_; an id no
  // longer in the list does nothing.
  retry->AttachClick([this, id] {
    const auto series = std::ranges::find(series_, id, &search::SearchSeriesStruct::id);
    if (series != series_.end()) RequestRecommendations(*series);
  });
  // Gives the card its new height at once; the posted message then lets the window lay out around
  // it.
  ApplyDisplayMode(GetDisplayMode());
  PostRelayout();
}

ui::Size CSearchTabsRecommendCardBox::GetItemSize() const {
  return GetSeriesItemSize("search_recommend_card", GetDisplayMode() == 2);
}

int CSearchTabsRecommendCardBox::GetHeaderHeight() const {
  // The same height with one series or several, unlike the series card's two bands.
  return Figure("recommendheader");
}

// A long reason of the promoted hit takes a second line.
int CSearchTabsRecommendCardBox::GetFirstRowExtra() const {
  // A reason of 12 code units adds nothing, one of 13 does. Without a promoted hit the first row
  // keeps its normal height.
  return promotion_.id > 0 && promotion_.recommendInfo.size() > kLongReason
             ? Figure("longreasonextra")
             : 0;
}
