#pragma once

#include "QvClient/ui/catalogue/album_box.h"

// One line of a grid of cards. The page makes and owns the cards; the row only holds, sizes and
// reports them, and answers for them as its own items. UI thread only.
class CHCategoryCardBox : public CCustomBaseBox {
 public:
  // Gives the card the row's labels. False while the row is not built.
  bool AddAlbumBox(CAlbumBox* card);
  // Makes the next OnEnterView load and report the cards that were added since the last.
  void SetExposurePending() { exposure_pending_ = true; }
  // In place of the usual 12 pixels between the cards.
  void SetCardGap(int gap);

  int GetCount() const override;
  ui::Control* GetItemAt(int index) const override;
  bool Remove(ui::Control* card) override;

  void OnEnterView() override;
  void ClearItems() override;
  void Reset() override;
  void SetChildItemSize(ui::Size size) override;
  void SetDisplayMode(int mode) override;
  // 0 without cards.
  int ApplyDisplayMode(int mode) override;

 private:
  std::string GetSkinFile() const override { return "ctx/HCategoryCardUI.xml"; }
  bool InitBox() override;

  std::vector<CCustomBaseBox*> GetCards() const;

  ui::HBox* container_ = nullptr;
  ui::Control* bottom_gap_ = nullptr;
  bool exposure_pending_ = true;
};
