#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QvClient/playback/play_source.h"
#include "QvClient/playback/play_state.h"
#include "platform/base/text.h"
#include "platform/kit/message.h"

namespace ui {
struct EventArgs;
}

// What the windows inside the player may do with it: the cover, its boxes and pop-ups, the
// overlays. The player's stage hands each of them this reference when it makes them, with the
// play's model for what they show, and both stay good for as long as they live. Windows that live
// apart from the player use CPlayerInterface, which extends this with what only they need. UI
// thread only.
class CPlayerControls {
 public:
  // Playing. `play_id` is a fresh GUID.

  virtual bool Play(std::int64_t drama_id, const std::string& play_id, DetailMode mode,
                    const PlaySource& source, ContinuousKind kind) = 0;
  // An empty quality keeps the current one.
  virtual bool PlayEpisodeWithInfo(std::int64_t drama_id, const std::string& play_id,
                                   const std::string& episode_id, int position_ms,
                                   const std::string& quality, const PlaySource& source,
                                   ContinuousKind kind) = 0;
  virtual bool ReplayCurrentEpisode() = 0;
  virtual bool RetryPlay() = 0;
  virtual bool TryPlay4K() = 0;
  virtual void PlayNext() = 0;

  // Transport. Times are milliseconds; volumes run from 0 to 100.

  virtual bool Start() = 0;
  virtual void Pause(PlayState reason) = 0;
  virtual bool SeekToProgress(float fraction) = 0;
  virtual void SeekBySeconds(int seconds) = 0;
  virtual void SetRate(float rate) = 0;
  virtual void SetVolume(int volume) = 0;

  // Quality.

  // Goes on from the current position.
  virtual bool SwitchQuality(const std::string& key, const WString& label) = 0;
  // A quality to switch to once the user's rights allow it. False for an empty key.
  virtual bool SetPendingQuality(const std::string& key, bool needs_vip) = 0;

  // Subtitles. A track index of -1 is none.

  virtual bool SelectSubtitle(SubtitleMode mode, int index) = 0;
  virtual void SetSubtitleIndex(int index) = 0;

  // Danmaku. False when there is no danmaku window.

  virtual bool SendDanmu(const WString& text) = 0;
  // The settings pop-up's choices, applied at once. Levels run from 1 to 5, the area's to 4.
  virtual bool SetDanmuDisplayArea(int level) = 0;
  virtual bool SetDanmuSpeedLevel(int level) = 0;
  virtual bool SetDanmuFontSize(int level) = 0;
  virtual bool SetDanmuTransparency(int percent) = 0;
  virtual bool ReloadDanmuFilterWords() = 0;

  // The window.

  virtual void EnterFullScreen() = 0;
  virtual void ExitFullScreen() = 0;
  virtual bool IsFullScreen() const = 0;
  virtual void ShowSidePanel(bool show) = 0;
  virtual bool IsSidePanelFolded() const = 0;
  virtual bool ShowSidebarSelectorPage() = 0;
  virtual bool ShowSidebarTrailerPage() = 0;
  // A null parent means the cover.
  virtual void ShowLogin(HWND parent) = 0;
  // Runs the download picker for the drama that is playing, modally.
  virtual void ShowDownloadWindow() = 0;
  // While they are blocked, the cover ignores its playback keys.
  virtual void SetHotkeysBlocked(bool blocked) = 0;
  // Handles a click on a caption button.
  virtual bool OnButtonClick(const ui::EventArgs& click) = 0;
  // Null when the side panel does not exist.
  virtual HWND GetSidebarWindowHandle() const = 0;

 protected:
  ~CPlayerControls() = default;
};
