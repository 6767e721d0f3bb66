#pragma once

#include "QvClient/ui/load_failure_view.h"
#include "platform/kit/window.h"

// The page that is shown until the channels have arrived, or says that they didn't. Its retry
// button posts UWM_CHANNEL_PAGE_RETRY to the parent.
class CChannelPageLoadingWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  void ShowLoading() { view_.ShowLoading(); }
  void ShowNetworkError() { view_.ShowFailure(); }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "ChannelPageDefaultUI.xml"; }
  void InitWindow() override;

  CLoadFailureView view_;
};
