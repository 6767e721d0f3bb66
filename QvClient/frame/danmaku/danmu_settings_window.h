#pragma once

#include "QvClient/frame/shell/tip_windows.h"

// The pop-up in which the user sets how danmaku look. The player's cover makes a new one for each
// opening and calls OnBeforeShow. It has no controls yet. UI thread only.
class CDanmuSettingsWindow : public CTipBaseWindow {
 public:
  std::string GetWindowClassName() const override { return "DanmuSettingsWindow"; }

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "DanmuSettingsUI.xml"; }
};
