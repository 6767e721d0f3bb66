#pragma once

#include "QvClient/frame/catalogue/upcoming/option_window.h"

// The bar at the top of the upcoming page: four buttons that show the present choices and open
// their drop-down. UI thread only.
class CUpcomingPageOptionAreaWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  UpcomingQueryStruct GetUpcomingQuery() const;
  void ResetOptions();
  void RefreshOptionLabels();
  void HideOptionPopup();

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "UpComingPageOptionUI.xml"; }
  void InitWindow() override;
  void OnSize(SizeType type, ui::Size size) override;

  void ShowOptionPopup(CUpcomingOptionWindow::Kind kind, const ui::Control& button);

  nbase::WeakPtr<CUpcomingOptionWindow> drop_down_;
};
