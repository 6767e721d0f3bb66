#pragma once

#include "QvClient/playback/play_model.h"
#include "QvClient/playback/play_state.h"

// What the parts of the cover all need to know.
struct CoverState {
  explicit CoverState(const CPlayModel& model) : model(model) {}

  bool IsSmall() const { return mode == DisplayMode::kSmall; }
  bool IsPausedForRights() const { return ::IsPausedForRights(play()); }
  // As the play's model has them.
  PlayState play() const { return model.state(); }
  bool online() const { return model.episode().is_online; }

  const CPlayModel& model;
  DisplayMode mode = DisplayMode::kNormal;
  bool loading = true;
  bool error = false;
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
