#pragma once

#include "QvClient/playback/play_source.h"

namespace channel {
struct BannerAlbumStruct;
}

// What the usage events call a banner's content, and its place on the page.
inline constexpr char kBannerContent[] = "焦点图";

// Reports a click on a banner or its thumbnail, then plays the drama or opens the web page that it
// stands for. UI thread only.
void OpenBanner(const channel::BannerAlbumStruct& banner, const PlaySource& source);

bool IsDramaBanner(const channel::BannerAlbumStruct& banner);
