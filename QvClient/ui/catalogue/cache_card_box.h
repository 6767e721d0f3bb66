#pragma once

#include <optional>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/http/reply.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/catalogue/card_box.h"

// The row of one section of a channel page. It reuses its cards, and its refresh button swaps them
// for the section's next batch. UI thread only.
class CHCacheCardBox : public CHCardBox {
 public:
  CHCacheCardBox() : CHCardBox(BoxType::kCardRow) {}

  // A section without cards leaves the old ones in place.
  void SetCardData(const channel::SectionStruct& section);

  bool AddAlbum(const channel::AlbumStruct& album) override;
  void ClearItems() override;
  void SetChildItemSize(ui::Size size) override;

 protected:
  explicit CHCacheCardBox(BoxType type) : CHCardBox(type) {}

  bool BindEvents() override;

 private:
  void ShowSection();
  void ColorRefreshButton();
  void OnRefreshClick();
  void OnRequestChannelSectionResponse(int section_id,
                                       const api::Reply<std::vector<channel::AlbumStruct>>& albums);

  channel::SectionStruct section_;
  CBoxPool<CAlbumBox> cards_;
  std::optional<ui::Size> card_size_;
  int refresh_cursor_ = 0;  // How many cards the row has shown, of whatever section.
  CancelableClient requests_;
};
