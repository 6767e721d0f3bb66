#pragma once

#include <functional>

#include "QvClient/playback/play_interface.h"
#include "platform/base/text.h"
#include "platform/kit/message.h"

namespace ui {
struct EventArgs;
}

// What the windows inside the player may do with its window: the cover, its boxes and pop-ups, the
// overlays. The player's stage hands each of them this reference when it makes them, and it stays
// good for as long as they live; so does the play that it hands on. Windows that live apart from
// the player use CPlayerInterface, which extends this with what only they need. UI thread only.
class CPlayerControls {
 public:
  // The play that the player shows.
  virtual CPlayInterface& play() const = 0;

  // Danmaku. False when there is no danmaku window.

  // `sent` learns, once the service has answered, whether it took the text (it may be
  // empty); it is dropped with its owner's weak callback.
  using DanmuSent = std::function<void(bool sent)>;
  virtual bool SendDanmu(const WString& text, DanmuSent sent) = 0;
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
