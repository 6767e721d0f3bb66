#pragma once

#include "QvClient/data/http/pager.h"
#include "QvClient/frame/catalogue/calendar/date_strip.h"
#include "QvClient/frame/main/main_page.h"
#include "QvClient/frame/shell/client_window_base.h"
#include "QvClient/ui/box_pool.h"
#include "QvClient/ui/catalogue/play_date_album_box.h"
#include "QvClient/ui/load_failure_view.h"

// The broadcast calendar: a strip of fifteen days, and the dramas that air on the chosen one.
// UI thread only.
class CPlayDatePageWindow : public CQvClientWindowBase, public CMainPage {
 public:
  CPlayDatePageWindow();

  std::string GetWindowClassName() const override;

  void OnPageShown() override;

 private:
  std::string GetSkinFile() const override { return "PlayDatePageUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnLayoutWidth(int width, bool relayout) override;

  void OnDateSelected(const std::string& date);
  TaskToken RequestSchedule(int page, CPager::Completion done) const;
  void OnPlayDateResponse(const CPager::Page& page);
  // The first page of the chosen day did not come.
  void ShowFailure();
  void StartList(bool is_empty);
  void AddCard(const channel::PlayDateAlbumStruct& album);
  void OnWheel(int delta);
  void OnListScroll();

  bool is_complete_ = false;  // Whether the skin has all of these.
  ui::Control* page_box_ = nullptr;
  ui::ListBox* list_ = nullptr;
  ui::Control* end_tip_ = nullptr;
  ui::Control* empty_box_ = nullptr;
  CLoadFailureView failure_;
  CDateStrip strip_;

  CBoxPool<CPlayDateAlbumBox> cards_;
  CPager pager_;
  std::string selected_date_;
  std::string listed_date_;  // The selected one, once its answer has come.
};
