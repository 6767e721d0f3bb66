#pragma once

// The notices over the video. Of two that show at once, the lower number lies lower.
enum class PlayerTip {
  kTryWatchVip = 0,
  kTryWatchLogin = 1,
  kReplay = 2,  // A text with the offer to watch from the beginning.
  kSpeed = 3,
  kVolume = 4,
  kTry4K = 5,
  kTry4KEnding = 6,
  kCanTry4K = 7,
  kDowngradeQuality = 8,
  kText = 9,  // The cover's own line of text.
};
