#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/favorite.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/catalogue/category_card_box.h"
#include "QvClient/ui/load_failure_view.h"
#include "QvClient/ui/personal/favorite_album_box.h"
#include "QvClient/ui/personal/history_section_cards.h"
#include "platform/kit/button.h"
#include "platform/kit/list_box.h"
#include "platform/kit/window.h"

// The personal centre's favourites tab: the signed-in user's favourite dramas in a grid, in the
// order of favouring or of the dramas' updates, 40 to a page, with an edit mode that ticks cards
// and deletes them in one request. UI thread only.
class CFavoriteModuleWindow : public ui::WindowImplBase, public FavoriteModuleInterface {
 public:
  CFavoriteModuleWindow();

  std::string GetWindowClassName() const override { return "FavoriteModuleWindow"; }

  // Starts again from the first page.
  void ReloadFavorites();
  // Empties the grid, as for a user who signed out.
  void ClearContent();
  // The tab is shown again: a list that could not be loaded is asked for again.
  void ReloadIfFailed();

  void OnItemSelectChanged(bool selected) override;

 private:
  enum class Order { kByFavorTime = 0, kByUpdateTime = 1 };

  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "FavoriteModuleUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;

  TaskToken RequestFavorites(int page, CPager::Completion done) const;
  void OnFavoriteResponse(const CPager::Page& page);
  // The first page did not come: neither the grid nor the empty text stands for the user's list.
  void ShowFailure();
  // Editing is offered over cards only.
  void OfferEditing(bool has_cards);
  void BuildFavoriteCards(const std::vector<channel::FavoriteAlbumStruct>& favorites);
  void AppendFavoriteCards(const std::vector<channel::FavoriteAlbumStruct>& favorites);
  // Puts the cards in use into rows of the current width.
  void PlaceCards();
  void AddToGrid(CFavoriteModuleAlbumBox* card);
  void Expose();
  void SetOrder(Order order);

  void EnterEditMode();
  void ExitEditMode();
  void SetCardsEditMode(int mode);
  void SelectAll(bool selected);
  void UpdateDeleteButton();
  // A card taken out of the grid by a deletion that the service has not confirmed yet.
  struct Removed {
    std::size_t place;  // In `shown_` and `kept_`, counted before the deletion.
    CFavoriteModuleAlbumBox* card;
    channel::FavoriteAlbumStruct favorite;
  };

  void OnDeleteClick();
  void OnDeleteFavoriteDramaResponse(const std::vector<Removed>& removed,
                                     const api::Reply<api::Ack>& ack);
  // Nothing was deleted: the cards go back to their places, and the edit mode stays.
  void RestoreCards(const std::vector<Removed>& removed);

  bool has_controls_ = false;
  ui::ListBox* list_ = nullptr;
  ui::Control* empty_box_ = nullptr;
  ui::Control* client_box_ = nullptr;
  ui::Control* edit_box_ = nullptr;
  ui::Button* delete_ = nullptr;
  ui::Control* select_all_ = nullptr;
  ui::Control* cancel_select_all_ = nullptr;
  ui::Control* edit_ = nullptr;
  CLoadFailureView failure_;

  Order order_ = Order::kByFavorTime;
  std::vector<channel::FavoriteAlbumStruct> kept_;
  int ticked_ = 0;
  bool edit_mode_ = false;
  CardGrid grid_;
  CBoxPool<CFavoriteModuleAlbumBox> cards_;
  std::vector<CFavoriteModuleAlbumBox*> shown_;  // In the grid's order; deleted ones are not.
  CBoxPool<CHCategoryCardBox> rows_;
  CPager pager_;
  CancelableClient delete_request_;
};
