#pragma once

#include <string>
#include <vector>

#include "QvClient/data/channel/top.h"
#include "QvClient/ui/catalogue/album_box.h"

// A card of edition A's rank page: a poster card with its place in the list, and beneath it either
// the value that the list is ordered by or the drama's special tags. UI thread only.
class CRankListAlbumBox : public CAlbumBox {
 public:
  void SetRank(int rank);
  void SetRankData(const channel::TopAlbumStruct& entry);

  void SetItemSize(ui::Size size) override;
  void Reset() override;

 private:
  std::string GetSkinFile() const override { return "ctx/VRankListAlbumUI.xml"; }
  bool InitExtraControls(ui::Box& root) override;

  ui::Label* badge_ = nullptr;
  ui::Label* hot_label_ = nullptr;
  ui::HBox* special_tag_box_ = nullptr;
  std::vector<std::string> special_tags_;  // Kept, as how many fit depends on the width.
};
