#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QvClient/main/interfaces/interface.h"
#include "QvClient/main/interfaces/play_source.h"
#include "QvClient/main/interfaces/play_state.h"
#include "platform/base/text.h"
#include "platform/kit/message.h"

struct PlayEpisodeSnapshot;
namespace channel {
struct DramaDetailStruct;
struct SubTitleStruct;
}  // namespace channel
namespace ui {
struct EventArgs;
}

// The one door to the player. Work for the media engine is posted to the player's thread.
class CPlayerInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "player";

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
  virtual bool TryPlay4K() = 0;
  virtual void PlayNext() = 0;

  // Transport. Times are milliseconds; volumes run from 0 to 100.

  virtual bool Start() = 0;
  virtual void Pause(PlayState reason) = 0;
  // With `quit` the player hides, and calls CMainInterface::Quit once the engine has stopped.
  virtual void Stop(bool quit) = 0;
  virtual void StopAndQuit() = 0;
  virtual PlayState GetPlayState() const = 0;
  virtual bool IsPlaying() const = 0;
  virtual int GetTime() const = 0;
  virtual void SetTime(int position_ms) = 0;
  virtual bool SeekToProgress(float fraction) = 0;
  virtual void SeekBySeconds(int seconds) = 0;
  virtual float GetRate() const = 0;
  virtual void SetRate(float rate) = 0;
  virtual int GetVolume() const = 0;
  virtual void SetVolume(int volume) = 0;
  virtual void ChangeVolumeBy(int step) = 0;

  // What is playing.

  virtual PlayEpisodeSnapshot GetPlayEpisodeSnapshot() const = 0;
  virtual channel::DramaDetailStruct GetDramaDetail() const = 0;

  // Quality.

  virtual std::string GetCurrentQuality() const = 0;
  // Goes on from the current position.
  virtual bool SwitchQuality(const std::string& key, const WString& label) = 0;
  // A quality to switch to once the user's rights allow it. False for an empty key.
  virtual bool SetPendingQuality(const std::string& key, bool needs_vip) = 0;
  virtual std::string GetPendingQuality() const = 0;

  // Subtitles. A track index of -1 is none.

  virtual bool SelectSubtitle(SubtitleMode mode, int index) = 0;
  virtual SubtitleMode GetSubtitleMode() const = 0;
  // The entries that were loaded into the engine.
  virtual std::vector<channel::SubTitleStruct> GetSubtitles() const = 0;
  // All entries of the stream.
  virtual std::vector<channel::SubTitleStruct> GetSubtitleList() const = 0;
  virtual int GetSubtitleIndex() const = 0;
  virtual void SetSubtitleIndex(int index) = 0;
  virtual bool IsSubtitleVisible() const = 0;
  virtual bool ShowSubtitle(bool visible) = 0;

  // Danmaku. False when there is no danmaku window.

  virtual bool SendDanmu(const WString& text) = 0;
  virtual bool SetDanmuDisplayArea(int level) = 0;
  virtual bool SetDanmuSpeedLevel(int level) = 0;
  virtual bool SetDanmuFontSize(int level) = 0;
  virtual bool SetDanmuTransparency(int percent) = 0;
  virtual bool ReloadDanmuFilterWords() = 0;

  // The window.

  virtual void EnterFullScreen() = 0;
  virtual void ExitFullScreen() = 0;
  virtual bool IsFullScreen() const = 0;
  virtual void Minimize() = 0;
  virtual void MinimizeLater(int delay_ms) = 0;
  virtual void ShowSidePanel(bool show) = 0;
  virtual bool IsSidePanelFolded() const = 0;
  virtual bool ShowSidebarSelectorPage() = 0;
  virtual bool ShowSidebarTrailerPage() = 0;
  // A null parent means the cover.
  virtual void ShowLogin(HWND parent) = 0;
  virtual void ShowDownloadWindow() = 0;
  // While they are blocked, the cover ignores its playback keys.
  virtual void SetHotkeysBlocked(bool blocked) = 0;
  // Handles a click on a caption button.
  virtual bool OnButtonClick(const ui::EventArgs& click) = 0;

  // Null when that window does not exist.

  virtual HWND GetWindowHandle() const = 0;
  virtual HWND GetVideoWindowHandle() const = 0;
  virtual HWND GetCoverWindowHandle() const = 0;
  virtual HWND GetSidebarWindowHandle() const = 0;
  virtual HWND GetPopupParentHandle() const = 0;
};
