#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "QvClient/main/interfaces/interface.h"
#include "QvClient/main/interfaces/player_controls.h"

class CPlayModel;

// The one door to the player for windows that live apart from it: what the player's own windows
// may do, and what only the others need. Work for the media engine is posted to the player's
// thread.
class CPlayerInterface : public CInterface, public CPlayerControls {
 public:
  static constexpr std::string_view kName = "player";

  // Starting a play. An empty title shows the file's name. `extra` labels the quality.
  virtual bool PlayLocalEpisode(const WString& path, const WString& title,
                                const std::string& quality, const std::string& extra) = 0;
  virtual bool ShowAndPlayUrl(const WString& title, const std::string& url) = 0;
  virtual bool RestartEpisode() = 0;

  // Transport. Times are milliseconds.

  // With `quit` the player hides, and calls CMainInterface::Quit once the engine has stopped.
  virtual void Stop(bool quit) = 0;
  virtual void StopAndQuit() = 0;
  // The engine's own answer, which lags behind the play's state.
  virtual bool IsPlaying() const = 0;
  virtual void SetTime(int position_ms) = 0;
  virtual void ChangeVolumeBy(int step) = 0;

  // What is playing, how far it has come, and with what settings; with a signal after each change.
  virtual const CPlayModel& GetPlayModel() const = 0;

  virtual bool ShowSubtitle(bool visible) = 0;

  // The window.

  virtual void Minimize() = 0;
  virtual void MinimizeLater(int delay_ms) = 0;

  // Null when that window does not exist.

  virtual HWND GetWindowHandle() const = 0;
  virtual HWND GetVideoWindowHandle() const = 0;
  virtual HWND GetCoverWindowHandle() const = 0;
  virtual HWND GetPopupParentHandle() const = 0;
};

// Makes the player's window, hidden, for the rest of the client's run. False when it could not be
// made. Defined with the window, in frame/player. UI thread only.
bool CreatePlayerWindow(const WString& title);
