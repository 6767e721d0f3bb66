#pragma once

#include "platform/kit/desktop/desktop.h"

namespace test {

// Stands in for the user's desktop while it lives.
class FakeDesktop final : public ui::Desktop {
 public:
  FakeDesktop() { Replace(this); }
  ~FakeDesktop() override { Replace(nullptr); }

  // A copy of the handlers and texts of the icon in the tray, if there is one.
  std::optional<ui::TrayOptions> tray() const;

  std::unique_ptr<ui::TrayIcon> AddTrayIcon(ui::TrayOptions options) override;
  void SetClipboardText(const WString& text) override { clipboard = text; }
  std::optional<std::string> ChooseFile(HWND, const std::vector<ui::FileFilter>&) override {
    return chosen_file;
  }
  std::optional<std::string> ChooseFolder(HWND, const WString&) override { return chosen_folder; }
  bool KeepAwake(bool awake) override;

  // For the test to set. A chooser without an answer is cancelled.
  bool has_tray = true;
  std::optional<std::string> chosen_file;
  std::optional<std::string> chosen_folder;

  // For the test to read.
  WString clipboard;
  bool kept_awake = false;

 private:
  std::weak_ptr<ui::TrayOptions> tray_;
};

}  // namespace test
