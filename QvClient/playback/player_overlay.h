#pragma once

// What takes the place of the picture when playing cannot go on.
enum class PlayerOverlay {
  kNone,
  kNetworkError,
  kLoadFailed,
  kMemberTryWatchEnd,
  kLoginTryWatchEnd
};
