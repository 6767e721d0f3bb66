#pragma once

#include "QvClient/main/interfaces/play_state.h"
#include "QvClient/ui/player/danmu_mode.h"
#include "platform/kit/window.h"

// The transparent window in which danmaku fly across the video. The player's cover hosts and drives
// it. It has no lanes yet: it shows nothing and sends nothing. UI thread only.
class CPlayerDanmuWindow : public ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override;

  // The play.

  void OnPlayStateChanged(PlayState state);
  void OnSeek(int seconds);
  void SetPlayRate(int percent);
  void SetDisplayMode(DisplayMode mode);

  // The animation. Items keep their places while it stands.

  bool IsRunning() const { return running_; }
  void SetRunning(bool running) { running_ = running; }
  void ClearDanmu();
  // Keeps new items out of the lanes that a tip lies over.
  void ReserveTopLanes();
  void ClearReservedLanes();

  // The user's settings. Levels run from 1 to 5.

  void SetDanmuMode(DanmuMode mode);
  void SetSpeedLevel(int level);
  void SetFontSizeLevel(int level);
  void SetTransparency(int percent);
  void ReloadFilterWords();

  // Shows the user's own text and uploads it. False when it was not taken.
  bool SendDanmu(const WString& text);

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerDanmuUI.xml"; }

  bool running_ = false;
};
