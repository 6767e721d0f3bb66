#pragma once

#include "QvClient/ui/catalogue/cache_card_box.h"

// A wide picture tile that follows its link. UI thread only.
class CMagicCubeBox : public CCustomBaseBox {
 public:
  // Ignored until the tile has joined a window. The picture loads when the tile is laid out.
  void SetAlbumData(const channel::AlbumStruct& album);

  void SetPos(const ui::Rect& rect) override;
  void Reset() override;
  // The height follows from the width.
  void SetItemSize(ui::Size size) override;

 private:
  std::string GetSkinFile() const override { return "ctx/MagicCubeUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  void HandlePosterImage();
  void ApplyPosterFile(const WString& path);
  void OnPosterClick();

  ui::Button* poster_ = nullptr;
  channel::AlbumStruct album_;
  CPosterRequest poster_request_;
  bool poster_loaded_ = false;
};

// The row of a "MAGIC_CUBE" section: a grid of tiles, four to a line, which report no exposure.
// UI thread only.
class CHCacheMagicCubeCardBox : public CHCacheCardBox {
 public:
  CHCacheMagicCubeCardBox() : CHCacheCardBox(BoxType::kMagicCubeRow) {}

  bool AddAlbum(const channel::AlbumStruct& album) override;
  void ClearItems() override;
  // The tiles share the window's width, whatever the size of the page's cards.
  void SetChildItemSize(ui::Size card_size) override;

 private:
  std::string GetSkinFile() const override { return "ctx/HMagicCardUI.xml"; }
  bool InitBox() override;

  ui::Box* GetLineWithRoom();

  ui::VBox* grid_ = nullptr;
};
