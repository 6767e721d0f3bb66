#pragma once

#include "QvClient/ui/catalogue/album_box.h"
#include "QvClient/ui/catalogue/favorite_toggle.h"

namespace channel {
struct PlayDateAlbumStruct;
}

// The wide card of a drama in the broadcast calendar. When the user changes its favourite state, it
// posts UWM_FAVORITE_STATE_CHANGED to its window. UI thread only.
class CPlayDateAlbumBox : public CAlbumBox {
 public:
  enum DisplayMode { kWide = 0, kMedium = 1, kNarrow = 2 };

  // Label the card first.
  void SetPlayDateAlbum(const channel::PlayDateAlbumStruct& album);

  int ApplyDisplayMode(int mode) override;

 private:
  std::string GetSkinFile() const override { return "ctx/PlayDateAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  ui::Box* content_area_ = nullptr;
  ui::Control* poster_box_ = nullptr;
  ui::Control* text_column_ = nullptr;
  ui::Label* tags_ = nullptr;
  ui::Label* update_state_ = nullptr;
  ui::Control* favor_ = nullptr;
  ui::Control* unfavor_ = nullptr;
  CFavoriteToggle favorite_;
};
