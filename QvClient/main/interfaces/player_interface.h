#pragma once

#include <string_view>

#include "QvClient/data/interface.h"
#include "QvClient/main/interfaces/player_controls.h"

class CPlayService;

// The one door to the player's window for windows that live apart from it: what the player's own
// windows may do, and what only the others need. The play itself is CPlayInterface.
class CPlayerInterface : public CInterface, public CPlayerControls {
 public:
  static constexpr std::string_view kName = "player";

  virtual void Minimize() = 0;
  virtual void MinimizeLater(int delay_ms) = 0;

  // Null when that window does not exist.

  virtual HWND GetWindowHandle() const = 0;
  virtual HWND GetVideoWindowHandle() const = 0;
  virtual HWND GetCoverWindowHandle() const = 0;
  virtual HWND GetPopupParentHandle() const = 0;
};

// Makes the player's window, hidden, for the rest of the client's run, as the view of `play`.
// False when it could not be made. Defined with the window, in frame/player. UI thread only.
bool CreatePlayerWindow(const WString& title, CPlayService& play);
