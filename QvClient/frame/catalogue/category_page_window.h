#pragma once

#include "QvClient/data/channel/drama_filter.h"
#include "QvClient/data/http/pager.h"
#include "QvClient/frame/catalogue/rank_list_page_window.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/ui/load_failure_view.h"

class CCategoryFilterBox;

// Every drama, narrowed down by the service's filters. The filter rows scroll away with the grid,
// and a summary of the choices takes their place. UI thread only.
class CCategoryPageWindow : public CRankListPageWindow, public CMainPage {
 public:
  CCategoryPageWindow();

  std::string GetWindowClassName() const override;
  void OnPageShown() override { Reload(); }

  // Asks for the filters again. The page stays as it is until they have come.
  void Reload();

 private:
  std::string GetSkinFile() const override { return "CategoryPageUI.xml"; }
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnSize(SizeType type, ui::Size size) override;
  GridLayout ComputeGridLayout(int page_width) const override;
  void LabelRow(CCustomBaseBox& row) const override;

  void OnFilterResponse(const api::Reply<std::vector<channel::DramaFilterStruct>>& answer);
  TaskToken RequestFilterSearch(int page, CPager::Completion done);
  void OnFilterSearchResponse(const CPager::Page& page);

  // The first filters, or the first page of their dramas, did not come. Without filters the list
  // goes too; with them, the view takes the grid's place under them.
  void ShowFailure(bool of_filters);
  void Retry();

  void SetFilterFolded(bool folded);
  void UpdateFoldSummary();
  void PlaceEmptyBox();

  bool has_controls_ = false;
  CCategoryFilterBox* filter_box_ = nullptr;
  ui::Control* empty_box_ = nullptr;
  ui::Label* summary_ = nullptr;
  ui::Control* summary_gap_ = nullptr;
  ui::Control* unfold_button_ = nullptr;
  ui::Control* fold_button_ = nullptr;  // Edition A only.
  CLoadFailureView failure_;
  bool has_filters_ = false;
  bool filters_failed_ = false;

  CBoxPool<CAlbumBox> albums_;
  CPager pager_;
  CancelableClient filter_request_;
};
