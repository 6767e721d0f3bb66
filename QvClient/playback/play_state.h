#pragma once

enum class PlayState {
  kNone = 0,  // A play request has just begun.
  kIdle = 1,
  kRequesting = 2,
  kNoResource = 3,
  kOpening = 4,
  kPlaying = 5,
  kPaused = 6,
  kPausedForVip = 10,
  kPausedForLoginTrial = 11,
  kPausedForLogin = 12,
  kPausedForVipQuality = 13,
  kPausedForLoginWhilePlaying = 14,
  kEnded = 15,
  kNoNextEpisode = 16,
  kError = 17,
  kStopped = 19,
  kClosed = 20,
};

// How a drama is asked for.
enum class DetailMode {
  kPlay = 0,      // The drama's default episode plays.
  kPageOnly = 1,  // Only the drama's page loads; PlayEpisodeWithInfo then chooses the episode.
};

// How a play continues the one before it.
enum class ContinuousKind { kFirst = 0, kNextEpisode = 4, kQualitySwitch = 6 };

enum class SubtitleMode {
  kAppended = 0,  // A downloaded file.
  kEmbedded = 1,  // One of the stream's own tracks.
  kOff = 2,
};

// The layouts of the player window.
enum class DisplayMode {
  kNormal = 0,  // With the side panel.
  kFolded = 1,  // Without it; also for local files.
  kSmall = 2,
  kFullScreen = 3,
};

// The free part of the episode is over; only more rights let it go on.
constexpr bool IsPausedForRights(PlayState state) {
  return state == PlayState::kPausedForVip || state == PlayState::kPausedForLoginTrial;
}
