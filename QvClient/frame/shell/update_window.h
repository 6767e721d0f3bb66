#pragma once

#include "QvClient/frame/shell/dialog.h"

// Offers a downloaded update. Accepting starts the package and exits the client.
class CUpdateWindow : public CModalWindowImplBase {
 public:
  // A forced update cannot be put off.
  CUpdateWindow(WString package_path, WString notice, bool force);

  std::string GetWindowClassName() const override;

 private:
  std::string GetSkinFolder() const override { return "main/update"; }
  std::string GetSkinFile() const override { return "UpdateUI.xml"; }
  void InitWindow() override;
  void OnTimer(WPARAM id) override { KillTimer(id); }
  void OnReturnKey() override;
  void OnEscapeKey() override;

  void OnUpdateClick();

  const WString package_path_;
  const WString notice_;
  const bool force_;
};
