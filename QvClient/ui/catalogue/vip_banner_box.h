#pragma once

#include <vector>

#include "QvClient/ui/catalogue/banner_box.h"

class CVIPInfoCardBox;

// The banner of the VIP channel: posters without videos, a dot for each, and the user's membership
// card. It shows itself, in the page's list. UI thread only.
class CVIPBannerBox : public CBannerBox {
 public:
  CVIPBannerBox() : CBannerBox(BoxType::kVipBanner) {}

  void SetBannerData(const channel::BannerListStruct& list) override;
  void ShowNextBanner() override;
  // An item without a picture leaves the previous one in place.
  void OnBannerSelected(const channel::BannerAlbumStruct& banner) override;

  int GetContentHeight(int width) const override;
  void SetPos(const ui::Rect& rect) override;
  void ClearItems() override;

 private:
  std::string GetSkinFile() const override { return "ctx/VIPBannerUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;

  void AddDot(int index);
  void SelectDot(int index);
  void PlaceCard(ui::Size banner);
  void OnPosterClicked();

  ui::HBox* dots_ = nullptr;
  CVIPInfoCardBox* card_ = nullptr;
  std::vector<channel::BannerAlbumStruct> banners_;
  int current_dot_ = -1;
};
