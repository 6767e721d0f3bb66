#pragma once

// What a player posts to its render window. Times are milliseconds.

// wParam: the position. lParam: the length.
inline constexpr unsigned WM_PLAYER_TIME_CHANGED = 0x8400;
// lParam: a player::PlayerState.
inline constexpr unsigned WM_PLAYER_STATE_CHANGED = 0x8401;
// Reserved. lParam: the width in the low 16 bits, the height in the next 16.
inline constexpr unsigned WM_PLAYER_VIDEO_SIZE = 0x8402;
// lParam: the volume, 0 to 100.
inline constexpr unsigned WM_PLAYER_VOLUME_CHANGED = 0x8403;

namespace player {

enum PlayerState : int {
  PlayerState_Playing = 5,
  PlayerState_SubtitleChanged = 9,  // A subtitle track was added.
  PlayerState_End = 15,
  PlayerState_EncounteredError = 17,
  PlayerState_Stopped = 19,
};

}  // namespace player
