#pragma once

#include <cstdint>
#include <string>

#include "QvClient/frame/shell/dialog.h"

// The dialog in which the user picks the episodes of the playing drama to download. The player
// creates it, loads the drama and runs it. So far it is the dialog's frame, without episodes.
// UI thread only.
class CPlayerDownloadWindow : public CModalWindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "PlayerDownloadWindow"; }

  void LoadDrama(std::int64_t /*drama_id*/, const std::string& /*quality*/) {}

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerDownloadUI.xml"; }
  void InitWindow() override {
    if (ui::Control* close = Find("close")) close->AttachClick([this] { Finish(kDismissed); });
  }
};
