/*
 * Fetches the user's favourites page by page through `pager_` and lays them out as cards in rows
 * of a width-dependent grid. A first page replaces the content and later ones are appended, both
 * ending in AddToGrid(), which fills the last row before it starts another. `shown_` and `kept_`
 * run in parallel, card and favourite at the same index, and the rows are rebuilt from `shown_`
 * when the column count changes or cards leave or return. In the edit mode the ticks arrive
 * through OnItemSelectChanged(). A deletion takes its cards out before the service answers, and
 * the answer either reloads the list or puts them back.
 */
#include "QvClient/frame/personal/favorite_module_window.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/frame/shell/notice.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/model/favorites_model.h"

namespace {

constexpr int kPageSize = 40;
constexpr char kSourceChannel[] = "收藏框";

}  // namespace

CFavoriteModuleWindow::CFavoriteModuleWindow()
    : pager_(std::bind_front(&CFavoriteModuleWindow::RequestFavorites, this),
             std::bind_front(&CFavoriteModuleWindow::OnFavoriteResponse, this)) {}

void CFavoriteModuleWindow::InitWindow() {
  ui::Control* by_favor_time = nullptr;
  ui::Control* by_update_time = nullptr;
  ui::Control* cancel_edit = nullptr;
  // The chain stops at the first control that is not found, so without `has_controls_` some of the
  // pointers may still be null.
  has_controls_ = Require("by_favor_time", by_favor_time) &&
                  Require("by_update_time", by_update_time) && Require("client", list_) &&
                  Require("empty_box", empty_box_) && Require("client_box", client_box_) &&
                  Require("edit_box", edit_box_) && Require("delete_favor", delete_) &&
                  Require("select_all_favor", select_all_) &&
                  Require("cancel_select_all_favor", cancel_select_all_) &&
                  Require("cancel_edit_favor", cancel_edit) && Require("edit_favor", edit_) &&
                  failure_.Attach(*GetRoot(), [this] { ReloadFavorites(); });
  if (!has_controls_) return;
  grid_ = ComputeFavoriteGrid(GetSize().width);
  by_favor_time->Attach(ui::EventType::kSelect, [this] { SetOrder(Order::kByFavorTime); });
  by_update_time->Attach(ui::EventType::kSelect, [this] { SetOrder(Order::kByUpdateTime); });
  list_->Attach(ui::EventType::kScrollChange, [this] {
    SetFocus();
    Expose();
  });
  edit_->AttachClick(nbase::Bind(&CFavoriteModuleWindow::EnterEditMode, this));
  cancel_edit->AttachClick(nbase::Bind(&CFavoriteModuleWindow::ExitEditMode, this));
  delete_->AttachClick(nbase::Bind(&CFavoriteModuleWindow::OnDeleteClick, this));
  select_all_->AttachClick([this] { SelectAll(true); });
  cancel_select_all_->AttachClick([this] { SelectAll(false); });
  CEventHub::GetInstance().Subscribe(AppEvent::kLoginSucceed,
                                     nbase::Bind(&CFavoriteModuleWindow::ReloadFavorites, this));
}

void CFavoriteModuleWindow::ReloadFavorites() {
  if (!has_controls_) return;
  // Read before ClearContent(), which hides the failure view.
  const bool failed = failure_.IsShown();
  ClearContent();
  // Until the answer comes, the view says that it is trying again.
  if (failed) failure_.ShowLoading();
  pager_.Reload();
}

void CFavoriteModuleWindow::ReloadIfFailed() {
  if (failure_.IsShown()) ReloadFavorites();
}

// `edit_mode_` is left alone, so a reload begun while editing comes back to editing in
// BuildFavoriteCards().
void CFavoriteModuleWindow::ClearContent() {
  if (!has_controls_) return;
  failure_.Hide();
  // Until an answer comes, the tab claims neither the former list nor that there is none.
  empty_box_->SetVisible(false);
  pager_.Reset();
  // The callback of a pending deletion carries pointers to cards, which would stand for other
  // favourites once the pool has handed them out again.
  delete_request_.CancelTaskTokens();
  // The rows let go of their cards and the list of its rows before the pools take the boxes back.
  // A box handed out again must not still sit in its former parent.
  for (const auto& row : rows_.boxes_in_use()) row->ClearItems();
  list_->RemoveAll();
  rows_.RecycleAllBoxes();
  cards_.RecycleAllBoxes();
  shown_.clear();
  kept_.clear();
  ticked_ = 0;
  list_->SetScrollPosY(0);
}

void CFavoriteModuleWindow::SetOrder(Order order) {
  // Choosing the order already in force keeps the loaded pages. A real change starts from the
  // first page, so that the grid does not mix pages of two orders.
  if (order == order_) return;
  order_ = order;
  ReloadFavorites();
}

TaskToken CFavoriteModuleWindow::RequestFavorites(int page, CPager::Completion done) const {
  return CDataCenter::GetInstance().RequestFavoriteList(
      GetLoginToken(), page, kPageSize, order_ == Order::kByUpdateTime, std::move(done));
}

// A later page that fails leaves the grid as it is, and the wheel asks for it again.
void CFavoriteModuleWindow::OnFavoriteResponse(const CPager::Page& page) {
  LOG_IF(ERROR, page.body.empty())
      << "CFavoriteModuleWindow::OnFavoriteResponse get history data empty.";
  const auto answer = pager_.Read(page, channel::favorite_parser::ReadFavoriteDramaList);
  if (!answer.record()) {
    if (page.IsFirst()) ShowFailure();
    return;
  }
  const channel::FavoritePageStruct& favorites = *answer.record();
  if (favorites.isEnd) pager_.MarkEnd();
  auto& model = CFavoritesModel::GetInstance();
  // Being in the answer means being a favourite, so the shared model is told here. A deletion
  // clears the mark only once it is confirmed.
  for (const auto& favorite : favorites.results) model.Set(favorite.id, true);
  if (page.IsFirst()) {
    BuildFavoriteCards(favorites.results);
  } else {
    AppendFavoriteCards(favorites.results);
  }
}

void CFavoriteModuleWindow::ShowFailure() {
  client_box_->SetVisible(false);
  empty_box_->SetVisible(false);
  OfferEditing(false);
  failure_.ShowFailure();
}

void CFavoriteModuleWindow::OfferEditing(bool has_cards) {
  if (has_cards) return edit_->SetVisible(!edit_mode_);
  // Nothing to tick: the edit mode ends, and 编辑 waits for cards.
  if (edit_mode_) ExitEditMode();
  // Comes after ExitEditMode(), which shows this button.
  edit_->SetVisible(false);
}

void CFavoriteModuleWindow::BuildFavoriteCards(
    const std::vector<channel::FavoriteAlbumStruct>& favorites) {
  failure_.Hide();
  const bool empty = favorites.empty();
  client_box_->SetVisible(!empty);
  empty_box_->SetVisible(empty);
  OfferEditing(!empty);
  if (empty) {
    kept_.clear();
    return;
  }
  for (const auto& row : rows_.boxes_in_use()) row->ClearItems();
  list_->RemoveAll();
  rows_.RecycleAllBoxes();
  cards_.RecycleAllBoxes();
  shown_.clear();
  kept_.clear();
  AppendFavoriteCards(favorites);
  // The mode outlived the reload, but its ticks did not: entering it again sets the count to zero
  // and refreshes the delete button.
  if (edit_mode_) EnterEditMode();
  list_->SetScrollPosY(0);
}

void CFavoriteModuleWindow::AppendFavoriteCards(
    const std::vector<channel::FavoriteAlbumStruct>& favorites) {
  for (const channel::FavoriteAlbumStruct& favorite : favorites) {
    // Skipped before either push, so `shown_` and `kept_` keep the same length and order.
    if (favorite.id <= 0) continue;
    CFavoriteModuleAlbumBox* card = cards_.TakeRecycledBox(this);
    AddToGrid(card);
    card->SetAlbumData(favorite);
    // AddToGrid() gives a row its item size while the row is still empty, so a card added
    // afterwards gets the size itself.
    card->SetItemSize(grid_.item_size);
    if (edit_mode_) card->SetEditMode(1);
    shown_.push_back(card);
    kept_.push_back(favorite);
  }
  // Cards that come after a "select all" were not ticked by it: with 40 of 40 ticked, 40 more make
  // it 40 of 80, and "select all" is offered again.
  if (cancel_select_all_->IsVisible()) {
    cancel_select_all_->SetVisible(false);
    select_all_->SetVisible(edit_mode_);
  }
  Expose();
}

void CFavoriteModuleWindow::AddToGrid(CFavoriteModuleAlbumBox* card) {
  const auto& rows = rows_.boxes_in_use();
  CHCategoryCardBox* row = rows.empty() ? nullptr : rows.back().get();
  // With 5 columns, 12 cards make rows of 5, 5 and 2, and the next page's first card joins the
  // third row. The lower bound of 1 puts one card in a row while the width gives no columns.
  if (!row || row->GetCount() >= std::max(1, grid_.columns)) {
    row = rows_.TakeRecycledBox();
    row->SetSourceChannel(kSourceChannel);
    row->SetSourcePage("");
    list_->AddUnowned(row);
    row->SetCardGap(grid_.gap);
    row->SetChildItemSize(grid_.item_size);
  }
  row->AddAlbumBox(card);
}

// `cards_` is not recycled here: the same card objects move into new rows.
void CFavoriteModuleWindow::PlaceCards() {
  for (const auto& row : rows_.boxes_in_use()) row->ClearItems();
  list_->RemoveAll();
  rows_.RecycleAllBoxes();
  for (CFavoriteModuleAlbumBox* card : shown_) AddToGrid(card);
  // The rows got their size before they had cards, and the cards may still have that of the former
  // grid.
  for (const auto& row : rows_.boxes_in_use()) row->SetChildItemSize(grid_.item_size);
}

void CFavoriteModuleWindow::OnSize(SizeType /*type*/, ui::Size size) {
  if (!has_controls_) return;
  const CardGrid grid = ComputeFavoriteGrid(size.width);
  // A width with no room for a column leaves the grid as it was last placed.
  if (grid.columns == 0 || grid == grid_) return;
  const bool columns_changed = grid.columns != grid_.columns;
  grid_ = grid;
  // Going from 5 to 6 columns moves cards between rows. With 5 before and after, only the sizes
  // change and the rows stay.
  if (columns_changed) {
    PlaceCards();
  } else {
    for (const auto& row : rows_.boxes_in_use()) row->SetChildItemSize(grid_.item_size);
  }
  Expose();
}

LRESULT CFavoriteModuleWindow::HandleMessage(const ui::Message& message) {
  const bool wheels_down = message.id == WM_MOUSEWHEEL && message.GetWheelDelta() < 0;
  // The position is read before the base class handles the turn, so a page is asked for by a turn
  // made when the list already stands at its end.
  if (wheels_down && has_controls_ && list_->IsAtEnd()) pager_.LoadMore();
  return WindowImplBase::HandleMessage(message);
}

void CFavoriteModuleWindow::Expose() {
  // Rows just added need their positions before these are compared below.
  UpdateLayout();
  // At a height of 600 and a scroll of 300, rows starting above 900 are told. Rows already
  // scrolled past count too, so a row can be told more than once.
  const int bottom = GetSize().height + list_->GetScrollPos().y;
  for (CHCategoryCardBox* row : list_->GetItems<CHCategoryCardBox>()) {
    if (row->GetPos().top < bottom) row->OnEnterView();
  }
}

// The edit mode.

void CFavoriteModuleWindow::EnterEditMode() {
  edit_box_->SetVisible(true);
  edit_->SetVisible(false);
  cancel_select_all_->SetVisible(false);
  select_all_->SetVisible(true);
  ticked_ = 0;
  edit_mode_ = true;
  UpdateDeleteButton();
  SetCardsEditMode(1);
}

void CFavoriteModuleWindow::ExitEditMode() {
  edit_box_->SetVisible(false);
  edit_->SetVisible(true);
  ticked_ = 0;
  edit_mode_ = false;
  SetCardsEditMode(0);
}

void CFavoriteModuleWindow::SetCardsEditMode(int mode) {
  for (CFavoriteModuleAlbumBox* card : shown_) card->SetEditMode(mode);
}

// `ticked_` is not set here, because the count is kept in OnItemSelectChanged(). The two buttons
// are set after the loop, so they end as asked whatever changed them on the way.
void CFavoriteModuleWindow::SelectAll(bool selected) {
  for (CFavoriteModuleAlbumBox* card : shown_) card->SetSelected(selected);
  cancel_select_all_->SetVisible(selected);
  select_all_->SetVisible(!selected);
}

void CFavoriteModuleWindow::OnItemSelectChanged(bool selected) {
  if (selected) {
    ++ticked_;
    // With 40 cards, the 40th tick swaps the button to "cancel select all", and the first one
    // taken off swaps it back.
    if (ticked_ == static_cast<int>(shown_.size()) && select_all_->IsVisible()) {
      select_all_->SetVisible(false);
      cancel_select_all_->SetVisible(true);
    }
  } else {
    --ticked_;
    if (cancel_select_all_->IsVisible()) {
      cancel_select_all_->SetVisible(false);
      select_all_->SetVisible(true);
    }
  }
  UpdateDeleteButton();
}

void CFavoriteModuleWindow::UpdateDeleteButton() {
  const bool any = ticked_ >= 1;
  // Three ticks read 删除(3), none reads plain 删除.
  delete_->SetText(any ? u"删除(" + nbase::Utf8ToWide(std::to_string(ticked_)) + u")" : u"删除");
  delete_->SetAttribute("class", any ? "favorite_delete_ticked" : "favorite_delete");
}

// The ticked cards go at once; a failed deletion brings them back.
void CFavoriteModuleWindow::OnDeleteClick() {
  std::vector<std::string> ids;
  std::vector<Removed> removed;
  // `kept_` holds the favourites of `shown_`, in the same order.
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    CFavoriteModuleAlbumBox* card = shown_[i];
    if (!card->IsSelected()) continue;
    ids.push_back(std::to_string(card->GetFavoriteData().id));
    // For cards A B C D with B and D ticked, the places are 1 and 3. The favourite is held by
    // value, as its entry in `kept_` is about to go.
    removed.push_back({i, card, i < kept_.size() ? kept_[i] : card->GetFavoriteData()});
    card->SetSelected(false);
  }
  if (ids.empty()) return;
  // From the back, so that the places still hold: erasing B at 1 first would move D from 3 to 2.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(it->place));
    if (it->place < kept_.size())
      kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(it->place));
  }
  PlaceCards();
  Expose();
  // The cards taken out stay in use in `cards_` while the request runs, so the pool cannot give
  // them to other favourites before a failure needs them back.
  delete_request_.AddTaskToken(CDataCenter::GetInstance().RequestDeleteFavoriteDramas(
      GetLoginToken(), ids,
      CDataCenter::Parsed(
          json_util::ReadAck,
          std::bind_front(&CFavoriteModuleWindow::OnDeleteFavoriteDramaResponse, this, removed))));
}

void CFavoriteModuleWindow::OnDeleteFavoriteDramaResponse(const std::vector<Removed>& removed,
                                                          const api::Reply<api::Ack>& ack) {
  ticked_ = 0;
  // Covers both a refusal and an answer that could not be read; only the first has a message to
  // log.
  if (!ack.IsRead()) {
    LOG(ERROR) << "CFavoriteModuleWindow::OnDeleteFavoriteDramaResponse 删除收藏数据 parse json "
                  "failed, msg="
               << (ack.refusal() ? ack.refusal()->msg : "");
    RestoreCards(removed);
    ShowNotice(GetParent(), u"删除失败，请稍后重试", NoticeKind::kFailure);
    return;
  }
  for (const Removed& each : removed) CFavoritesModel::GetInstance().Set(each.favorite.id, false);
  UpdateDeleteButton();
  ShowNotice(GetParent(), u"已删除", NoticeKind::kSuccess);
  // Before the reload, which would otherwise enter the edit mode again when its first page is
  // built.
  ExitEditMode();
  LOG(INFO) << "CFavoriteModuleWindow::OnDeleteFavoriteDramaResponse 删除收藏数据成功.";
  ReloadFavorites();
}

void CFavoriteModuleWindow::RestoreCards(const std::vector<Removed>& removed) {
  // In the order of their places, so that each earlier one is back when a later one goes in.
  for (const Removed& each : removed) {
    // Another deletion may have shortened the grid in the meantime: a place of 3 with 2 cards left
    // becomes 2, the end, since inserting past the end is undefined.
    const std::size_t place = std::min(each.place, shown_.size());
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(place), each.card);
    kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(std::min(place, kept_.size())),
                 each.favorite);
  }
  PlaceCards();
  Expose();
  UpdateDeleteButton();
  // The cards were unticked when they were taken out, so with them back not everything is
  // selected.
  if (cancel_select_all_->IsVisible()) {
    cancel_select_all_->SetVisible(false);
    select_all_->SetVisible(edit_mode_);
  }
}
