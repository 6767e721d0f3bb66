/*
 * Compares two carousel records by id alone; other fields may differ.
 */
#include "QvClient/ui/catalogue/interface_banner.h"

#include "QvClient/data/channel/page.h"

bool MatchAlbumDramaId(const channel::BannerAlbumStruct& a, const channel::BannerAlbumStruct& b) {
  return a.id == b.id;
}
