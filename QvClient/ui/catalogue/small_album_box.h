#pragma once

#include "QvClient/ui/catalogue/album_box.h"

// A card with the poster beside the text, for one episode or trailer. UI thread only.
class CHSmallAlbumBox : public CAlbumBox {
 public:
  enum class Kind { kHistoryTip = 0, kSidePanel = 1 };

  explicit CHSmallAlbumBox(Kind kind);

  void SetAlbumData(const channel::AlbumStruct& album);
  // Marks the card as the one that is playing.
  void SetSelected(bool selected);

 private:
  std::string GetSkinFile() const override { return "ctx/HSmallAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;
  std::string GetPosterSuffix() const override;

  void EnlargeForSidePanel();
  void OnClick();

  const Kind kind_;
  ui::Button* long_title_ = nullptr;
  ui::Label* corner_text_ = nullptr;
  ui::Label* playing_mark_ = nullptr;
};
