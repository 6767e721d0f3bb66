#pragma once

#include "platform/kit/window.h"

namespace ui {
class Label;
}

// The page that is shown until the channels have arrived, or says that they didn't. Its retry
// button posts UWM_CHANNEL_PAGE_RETRY to the parent.
class CChannelPageLoadingWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  void ShowLoading();
  void ShowNetworkError();

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "ChannelPageDefaultUI.xml"; }
  void InitWindow() override;

  // The picture is a class of the theme.
  void ShowState(const char* picture_class, WStringView text);
  void OnRetryClick();

  ui::Control* picture_ = nullptr;
  ui::Label* tip_ = nullptr;
  ui::Control* retry_ = nullptr;
};
