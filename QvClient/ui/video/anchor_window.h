#pragma once

#include "QvClient/playback/play_state.h"
#include "platform/kit/window.h"

// The bare child window that a media engine draws on. It posts the engine's messages, and
// UWM_PLAYER_ANCHOR_MOUSE_ENTER and _LEAVE, on to its parent, which holds all the playback logic.
// UI thread only.
class CPlayerAnchorWindow : public ui::WindowImplBase {
 public:
  // Hidden at first. Null when it cannot be made.
  static CPlayerAnchorWindow* Create(HWND parent, const WString& title);

  std::string GetWindowClassName() const override;
  void SetDisplayMode(DisplayMode mode) { display_mode_ = mode; }

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerAnchorUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  HitCode HitTest(ui::Point point) override;

  DisplayMode display_mode_ = DisplayMode::kNormal;
};
