#pragma once

#include "QvClient/data/http/request_params.h"
#include "QvClient/frame/shell/tip_windows.h"

// The one drop-down that the option bar's four buttons share. It keeps the page's query, and posts
// UWM_UPCOMING_QUERY_CHANGED to its owner after each change or reset. UI thread only.
class CUpcomingOptionWindow : public CMouseSenseBaseWindow {
 public:
  enum class Kind { kOrder, kMonth, kCountry, kCategory };

  std::string GetWindowClassName() const override;

  // `top_center` is on the screen.
  void ShowOptions(Kind kind, ui::Point top_center);

  const UpcomingQueryStruct& GetQuery() const { return query_; }
  void ResetQuery();
  // What the bar's button says about the present choice.
  WStringView GetCaption(Kind kind) const;

 private:
  std::string GetSkinFile() const override { return "UpComingOptionUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  void OnKillFocus(HWND) override { Hide(); }

  void NotifyQueryChanged() const;

  UpcomingQueryStruct query_;
};
