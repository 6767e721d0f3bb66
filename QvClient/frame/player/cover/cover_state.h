#pragma once

#include "QvClient/playback/play_state.h"

// What the parts of the cover all need to know.
struct CoverState {
  bool IsSmall() const { return mode == DisplayMode::kSmall; }
  bool IsPausedForRights() const { return ::IsPausedForRights(play); }

  DisplayMode mode = DisplayMode::kNormal;
  PlayState play = PlayState::kIdle;
  bool loading = true;
  bool error = false;
  bool online = true;
  bool hotkeys_blocked = false;
  bool fast_forwarding = false;
};

// The timers of the cover's window. Each fires once.
enum CoverTimer {
  kTimerHideTimedTips = 1,
  kTimerAutoHide = 2,
  kTimerSmallWindowLeave = 3,
  kTimerHideDowngradeTip = 4,
  kTimerHide4KOffer = 5,
  kTimerHideFoldBox = 6,
  kTimerNextCue = 7,
};
