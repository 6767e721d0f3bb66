#pragma once

#include <functional>

#include "QvClient/playback/play_state.h"
#include "platform/kit/window.h"

// The bare child window that a media engine draws on. It posts UWM_PLAYER_ANCHOR_MOUSE_ENTER and
// _LEAVE on to its parent, and the engine's messages to whoever holds the playback logic: its
// parent, or the receiver that it was made with. UI thread only.
class CPlayerAnchorWindow : public ui::WindowImplBase {
 public:
  using EngineReports = std::function<void(const ui::Message&)>;

  // Hidden at first. Null when it cannot be made.
  static CPlayerAnchorWindow* Create(HWND parent, const WString& title,
                                     EngineReports engine_reports = {});

  std::string GetWindowClassName() const override;
  void SetDisplayMode(DisplayMode mode) { display_mode_ = mode; }

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerAnchorUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;
  HitCode HitTest(ui::Point point) override;

  EngineReports engine_reports_;
  DisplayMode display_mode_ = DisplayMode::kNormal;
};
