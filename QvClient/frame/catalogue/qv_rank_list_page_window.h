#pragma once

#include "QvClient/frame/catalogue/rank_list_page_window.h"
#include "QvClient/frame/catalogue/rank_tag_bar.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/ui/catalogue/rank_list_album_box.h"

// Edition A's page for one rank list: a grid of numbered poster cards. UI thread only.
class CQvRankListPageWindow : public CRankListPageWindow, public CMainPage {
 public:
  explicit CQvRankListPageWindow(const channel::TopListStruct& rank_list);

  std::string GetWindowClassName() const override;
  void OnPageShown() override;

 private:
  std::string GetSkinFile() const override { return "RankListPageUI.xml"; }
  void InitWindow() override;
  void OnSize(SizeType type, ui::Size size) override;
  GridLayout ComputeGridLayout(int page_width) const override;
  void LabelRow(CCustomBaseBox& row) const override { tag_bar_.LabelBox(row); }

  // Without entries the grid stays as it is.
  void LoadRankAlbums(const std::vector<channel::TopAlbumStruct>& entries);

  bool has_controls_ = false;
  CRankTagBar tag_bar_;
  CBoxPool<CRankListAlbumBox> albums_;
};
