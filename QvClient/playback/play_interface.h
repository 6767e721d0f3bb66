#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/data/interface.h"
#include "QvClient/playback/play_source.h"
#include "QvClient/playback/play_state.h"
#include "platform/base/text.h"

class CPlayModel;

// What may be done with the play: start one, steer it, and read how it goes in its model. Windows
// apart from the player find it in the registry, from the moment the engine is up; the windows
// inside the player get it from their stage. Until the player window is there, nothing plays. Work
// for the media engine is posted to the player's thread. UI thread only.
class CPlayInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "play";

  // Starting a play. `play_id` is a fresh GUID.

  virtual bool Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
                    const PlaySource& source, ContinuousKind kind) = 0;
  // An empty quality keeps the current one.
  virtual bool PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                                   const std::string& episode_id, int position_ms,
                                   const std::string& quality, const PlaySource& source,
                                   ContinuousKind kind) = 0;
  // An empty title shows the file's name. `extra` labels the quality.
  virtual bool PlayLocalEpisode(const WString& path, const WString& title,
                                const std::string& quality, const std::string& extra) = 0;
  virtual bool ShowAndPlayUrl(const WString& title, const std::string& url) = 0;
  virtual bool ReplayCurrentEpisode() = 0;
  virtual bool RestartEpisode() = 0;
  virtual bool RetryPlay() = 0;
  // Asks again for the page of the drama that plays, after it failed; what plays goes on. With
  // nothing playing, as RetryPlay.
  virtual void ReloadDramaPage() = 0;
  virtual bool TryPlay4K() = 0;
  virtual void PlayNext() = 0;

  // Transport. Times are milliseconds; volumes run from 0 to 100.

  virtual bool Start() = 0;
  virtual void Pause(PlayState reason) = 0;
  // What a click on the picture or Space does: pauses a playing stream, resumes any other that
  // the user's rights let go on.
  virtual void TogglePause() = 0;
  // With `quit` the player hides, and calls CMainInterface::Quit once the engine has stopped.
  virtual void Stop(bool quit) = 0;
  virtual void StopAndQuit() = 0;
  // The engine's own answer, which lags behind the play's state.
  virtual bool IsPlaying() const = 0;
  virtual void SetTime(int position_ms) = 0;
  virtual bool SeekToProgress(float fraction) = 0;
  virtual void SeekBySeconds(int seconds) = 0;
  virtual void SetRate(float rate) = 0;
  virtual void SetVolume(int volume) = 0;
  virtual void ChangeVolumeBy(int step) = 0;

  // What is playing, how far it has come, and with what settings; with a signal after each change.
  virtual const CPlayModel& GetPlayModel() const = 0;

  // Quality.

  // Goes on from the current position.
  virtual bool SwitchQuality(const std::string& key, const WString& label) = 0;
  // A quality to switch to once the user's rights allow it. False for an empty key.
  virtual bool SetPendingQuality(const std::string& key, bool needs_vip) = 0;

  // Subtitles. A track index of -1 is none.

  virtual bool SelectSubtitle(SubtitleMode mode, int index) = 0;
  virtual void SetSubtitleIndex(int index) = 0;
  virtual bool ShowSubtitle(bool visible) = 0;

 protected:
  ~CPlayInterface() override = default;
};
