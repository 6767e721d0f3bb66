#pragma once

#include <optional>

#include "QvClient/frame/shell/dialog.h"

namespace ui {
class RichEdit;
}

// The dialog in which the user chooses the folder that episodes are downloaded to. It checks the
// folder and stores it in the settings, which tell whoever shows it. UI thread only.
class CSettingsDownloadPathWindow : public CModalWindowImplBase {
 public:
  // Runs the dialog over `parent` and destroys it. True when a new folder was stored.
  static bool Run(HWND parent);

  std::string GetWindowClassName() const override { return "DownloadSettingWindow"; }

 private:
  std::string GetSkinFolder() const override { return "main"; }
  std::string GetSkinFile() const override { return "DownloadSettingsUI.xml"; }
  void InitWindow() override;
  void OnReturnKey() override { OnOkClick(); }

  void OnBrowseClick();
  void OnOkClick();
  // The problem with `text` as a folder, or nothing when it can be stored.
  static std::optional<WString> CheckFolder(const WString& text);

  ui::RichEdit* edit_ = nullptr;
};
