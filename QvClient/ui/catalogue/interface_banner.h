#pragma once

namespace channel {
struct BannerAlbumStruct;
}

// Hears which item of a carousel has become the current one. It outlives those that tell it.
class CInterfaceBanner {
 public:
  virtual void OnBannerSelected(const channel::BannerAlbumStruct& banner) = 0;

 protected:
  ~CInterfaceBanner() = default;
};

// Whether two records are the same item of a carousel.
bool MatchAlbumDramaId(const channel::BannerAlbumStruct& a, const channel::BannerAlbumStruct& b);
