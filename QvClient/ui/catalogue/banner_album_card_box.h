#pragma once

#include "QvClient/data/channel/page.h"
#include "QvClient/ui/catalogue/card_slider.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/interface_banner.h"

class CBannerAlbumBox;

// The strip of thumbnails on a banner, the skin element "BannerListBox". It knows which item is the
// current one, and tells its listener. UI thread only.
class CHBannerAlbumCardBox : public CCustomBaseBox, public CInterfaceBanner {
 public:
  void SetBannerListener(CInterfaceBanner* listener) { listener_ = listener; }
  // An empty list leaves the old thumbnails in place.
  void SetCardData(const channel::BannerListStruct& list);

  void SelectBanner(const channel::BannerAlbumStruct& banner);
  // One step of the carousel; the first item follows the last.
  void SelectNextBanner();

  void OnBannerSelected(const channel::BannerAlbumStruct& banner) override { SelectBanner(banner); }

  void SetAttribute(std::string_view name, std::string_view value) override;
  void SetPos(const ui::Rect& rect) override;
  void ClearItems() override;
  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/BannerListBoxUI.xml"; }
  bool InitBox() override;

  void AddBannerItem(const channel::BannerAlbumStruct& banner);
  void MakeCurrent(int index, channel::BannerAlbumStruct banner);
  std::vector<CBannerAlbumBox*> GetThumbnails() const;

  CInterfaceBanner* listener_ = nullptr;
  ui::Label* title_ = nullptr;
  ui::HBox* container_ = nullptr;
  CCardSlider slider_;
  std::vector<channel::BannerAlbumStruct> banners_;
  int current_ = -1;
};
