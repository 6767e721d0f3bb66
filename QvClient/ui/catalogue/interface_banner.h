#pragma once

#include <chrono>

#include "platform/kit/message.h"

namespace channel {
struct BannerAlbumStruct;
}

// The window that shows a carousel steps it with this timer. The pointer on an item stops it.
inline constexpr WPARAM kCarouselTimer = 1;
inline constexpr std::chrono::milliseconds kCarouselPeriod{2000};
inline constexpr std::chrono::milliseconds kVipCarouselPeriod{3000};

// Hears which item of a carousel has become the current one. It outlives those that tell it.
class CInterfaceBanner {
 public:
  virtual void OnBannerSelected(const channel::BannerAlbumStruct& banner) = 0;

 protected:
  ~CInterfaceBanner() = default;
};

// Whether two records are the same item of a carousel.
bool MatchAlbumDramaId(const channel::BannerAlbumStruct& a, const channel::BannerAlbumStruct& b);
