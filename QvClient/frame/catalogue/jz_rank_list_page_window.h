#pragma once

#include "QvClient/frame/catalogue/rank_tag_bar.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/catalogue/jz_rank_album_box.h"
#include "platform/kit/list_box.h"

// Edition B's page for one rank list: a centred column of wide entries, in one of three widths.
// UI thread only.
class CJzRankListPageWindow : public ui::WindowImplBase, public CMainPage {
 public:
  explicit CJzRankListPageWindow(const channel::TopListStruct& rank_list);

  std::string GetWindowClassName() const override;
  void OnPageShown() override;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "RankListPageUI.xml"; }
  void InitWindow() override;
  void OnSize(SizeType type, ui::Size size) override;

  bool ShowTitle();
  void ApplyWidthMode();
  void FillRankList(const std::vector<channel::TopAlbumStruct>& entries);
  void OnListScrolled();

  bool has_controls_ = false;
  ui::ListBox* list_ = nullptr;
  ui::Box* title_box_ = nullptr;
  CRankTagBar tag_bar_;
  CBoxPool<CJzRankAlbumBox> boxes_;
};
