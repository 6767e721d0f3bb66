#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/message.h"

namespace player {

struct OnlineMedia {
  std::string url;  // A web address, or FileUrl() of a path.
  std::vector<std::string> subtitle_urls;
};

struct Subtitle {
  int id = 0;  // The stream's own number, not an index. -1 is the entry for "none".
  std::string name;
};

enum PlayerError : int {
  PLAYER_ERROR_OK = 0,
  PLAYER_ERROR_EMPTY_URL = 1,  // Nothing was touched.
  PLAYER_ERROR_PREPARE_FAILED = 2,
  PLAYER_ERROR_SUBTITLE_FAILED = 3,  // Playing, but a subtitle could not be added.
  PLAYER_ERROR_PLAY_FAILED = 4,
};

// The location of a local file, with "%", "#", "?" and the like escaped.
std::string FileUrl(const std::string& path);

// Plays one medium at a time into a window, and reports to that window by the messages of
// player_messages.h. Times are milliseconds. Before the first Play, controls answer false and
// queries zero unless noted.
//
// Play and Stop block, for seconds at worst: call them from one worker thread. The rest is quick
// and may be called from any thread meanwhile.
class IPlayer {
 public:
  // `initial_volume` is applied once, at the first play. Always true: an engine that failed to
  // start is logged, and makes every Play fail.
  virtual bool Init(HWND render_window, int initial_volume) = 0;

  // Stops what plays, starts `url` and waits about three seconds at most for it to play. Success
  // says that it was started; the state messages tell whether it could be opened.
  virtual PlayerError Play(const OnlineMedia& media) = 0;
  // `release_player` starts from a fresh media player, without the rate or crop set before.
  virtual bool Play(const std::string& url, bool release_player) = 0;
  virtual bool Play(const std::string& url) = 0;

  // Resumes after Pause.
  virtual bool Start() = 0;
  virtual bool Pause() = 0;
  virtual bool Stop() = 0;

  // `fraction` of the length, 0 to 1. A seek while paused reports no position.
  virtual bool SetPositon(float fraction) = 0;
  virtual ui::Size GetResolution() const = 0;
  virtual std::int32_t GetDuration() const = 0;
  virtual std::int32_t GetTime() const = 0;
  virtual void SetTime(std::int32_t time) = 0;

  virtual bool SetRate(float rate) = 0;
  // 1 before the first Play.
  virtual float GetRate() const = 0;

  // 0 to 100.
  virtual bool SetVolume(int volume) = 0;
  virtual int GetVolume() const = 0;

  virtual bool IsPlaying() const = 0;

  virtual bool AddSubTitle(const std::string& location, bool select) = 0;
  virtual std::vector<Subtitle> GetSubtitleList() const = 0;

 protected:
  ~IPlayer() = default;
};

}  // namespace player
