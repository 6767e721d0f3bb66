#pragma once

#include "QvClient/data/http/pager.h"
#include "QvClient/frame/main/main_page.h"

class CUpcomingPageContentAreaWindow;
class CUpcomingPageOptionAreaWindow;

// The page of the dramas that will be released soon. It asks the service for what its option bar
// says, and hands the answers to its content area. UI thread only.
class CUpcomingWindow : public ui::WindowImplBase, public CMainPage {
 public:
  CUpcomingWindow();

  std::string GetWindowClassName() const override;

  void OnPageShown() override { ReloadUpcomingList(); }
  void OnPageHidden() override;
  void OnMainWindowMoved() override;
  void OnMainWindowActivated(bool active) override;

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "UpComingPageUI.xml"; }
  std::unique_ptr<ui::Control> CreateControl(std::string_view element) override;
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  // Whether the skin had room for both child windows.
  bool IsComplete() const { return options_ && content_; }
  void ReloadUpcomingList();
  TaskToken RequestUpcomingPage(int page, CPager::Completion done) const;
  void OnUpcomingPageResponse(const CPager::Page& page);

  CUpcomingPageOptionAreaWindow* options_ = nullptr;
  CUpcomingPageContentAreaWindow* content_ = nullptr;
  CPager pager_;
};
