#pragma once

#include "QvClient/data/channel/page.h"
#include "QvClient/ui/catalogue/custom_base_box.h"
#include "QvClient/ui/catalogue/interface_banner.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/button.h"

// The size of a thumbnail of a banner's strip: the theme's.
ui::Size GetBannerThumbnailSize();

// One thumbnail of a banner's strip. The pointer on it makes its item the current one, and holds
// the carousel of its window. UI thread only.
class CBannerAlbumBox : public CCustomBaseBox {
 public:
  void SetBannerListener(CInterfaceBanner* listener) { listener_ = listener; }
  void SetBannerData(const channel::BannerAlbumStruct& banner);

  // The first selection counts as the item's exposure. A silent one does not tell the listener.
  void Select(bool silent);
  void Unselect();

  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/BannerAlbumUI.xml"; }
  bool InitBox() override;
  bool BindEvents() override;
  void SetPos(const ui::Rect& rect) override;

  void HandlePosterImage();
  void OnBannerClicked();
  void OnMouseEnter();
  void OnMouseLeave();

  ui::Button* poster_ = nullptr;
  ui::Button* title_ = nullptr;
  ui::VBox* root_ = nullptr;
  channel::BannerAlbumStruct banner_;
  CInterfaceBanner* listener_ = nullptr;
  CPosterRequest poster_request_;
};
