#pragma once

#include "QvClient/data/channel/favorite.h"
#include "QvClient/ui/personal/history_album_box.h"

namespace ui {
class CheckBox;
}

// How far a favourite was watched here, from its history record: "观看至第3集25%". A position
// beyond the length counts as the whole episode.
WString FavoriteProgressText(const channel::HistoryAlbumStruct& watched);

// Hears of the ticks in the favourites' edit mode.
class FavoriteModuleInterface {
 public:
  virtual void OnItemSelectChanged(bool selected) = 0;

 protected:
  ~FavoriteModuleInterface() = default;
};

// One favourite drama: poster, title and how far it was watched here. A click plays it, in and out
// of the edit mode; only the tick box selects. UI thread only.
class CFavoriteModuleAlbumBox : public CHistoryModuleAlbumBox {
 public:
  // `listener` may be null, and outlives the card.
  explicit CFavoriteModuleAlbumBox(FavoriteModuleInterface* listener) : listener_(listener) {}

  // Ignored until the card has joined a window.
  void SetAlbumData(const channel::FavoriteAlbumStruct& record);
  const channel::FavoriteAlbumStruct& GetFavoriteData() const { return record_; }

  // 1 shows the tick box, unticked, 0 hides it; both without telling the listener.
  void SetEditMode(int mode);
  // Tells the listener when the state changes.
  void SetSelected(bool selected);
  bool IsSelected() const;

  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/FavoriteModuleAlbumUI.xml"; }
  const char* GetFigureClass() const override { return "favorite_card"; }
  bool InitBox() override;
  bool BindEvents() override;
  std::string GetPosterUrl() const override { return record_.horizontalUrl; }
  void OnPlayClicked() override;

  FavoriteModuleInterface* const listener_;
  channel::FavoriteAlbumStruct record_;
  ui::CheckBox* tick_ = nullptr;
};
