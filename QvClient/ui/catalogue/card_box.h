#pragma once

#include <vector>

#include "QvClient/ui/catalogue/album_box.h"
#include "QvClient/ui/catalogue/card_slider.h"

// A titled line of poster cards that slides sideways. UI thread only.
class CHCardBox : public CCustomBaseBox {
 public:
  using CCustomBaseBox::CCustomBaseBox;

  // In slide mode a section's cards are described by their year and genres.
  void SetSlideMode(bool slide_mode) { slide_mode_ = slide_mode; }

  // False while the row is not built.
  virtual bool AddAlbum(const channel::AlbumStruct& album);
  virtual void AddAlbums(const std::vector<channel::AlbumStruct>& albums);

  void SetPos(const ui::Rect& rect) override;
  // Loads the cards' posters and reports them, once for each filling.
  void OnEnterView() override;
  void ClearItems() override;
  void Reset() override;

 protected:
  std::string GetSkinFile() const override { return "ctx/HCardUI.xml"; }
  bool InitBox() override;

  // Builds the skin, and finds the controls that every kind of row has.
  bool InitFrame();
  // Makes the row as high as its title, content of that height and the gap beneath.
  void FitToContent(int content_height);
  bool IsSlideMode() const { return slide_mode_; }

  ui::HBox* title_box_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::HBox* container_ = nullptr;
  ui::Button* refresh_button_ = nullptr;  // Null in a row that cannot be refreshed.

 private:
  CCardSlider slider_;
  bool exposure_pending_ = true;
  bool slide_mode_ = false;
};

// Loads the posters of the cards in `container` and reports them. False when it is empty.
bool ExposeCards(const ui::Box& container);
