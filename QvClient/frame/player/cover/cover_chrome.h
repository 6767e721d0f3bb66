#pragma once

#include "QvClient/frame/player/cover/cover_state.h"
#include "platform/kit/window.h"

class CCoverDanmu;
class CCoverSideArea;
class CCoverTips;
class CCoverTitleBand;
class CPlayerCtrlBox;
class CSmallWindowFace;

// Brings the cover's controls up when the pointer moves, and takes them and the cursor away when it
// rests or leaves. UI thread only.
class CCoverChrome {
 public:
  struct Parts {
    CCoverTitleBand& title;
    CPlayerCtrlBox& bar;
    CCoverSideArea& side;
    CSmallWindowFace& small_face;
    CCoverTips& tips;
    const CCoverDanmu& danmu;
  };

  CCoverChrome(ui::Window& cover, const CoverState& state, const Parts& parts)
      : cover_(cover), state_(state), parts_(parts) {}

  // False when the skin lacks a control.
  bool Bind() { return cover_.Require("player_ctr_box_avatar", bar_stand_in_); }

  // Hiding is refused while the user is at the controls.
  void ShowControls(bool show);
  void ShowBar(bool show);
  void ShowSelectorFoldBox(bool show);
  // Gives the pointer some time to come before the controls of this layout go.
  void StartHideTimer();

  void OnMouseMove();
  void OnMouseLeave();
  void OnPointerRest();
  void OnSmallWindowLeaveCheck();

 private:
  ui::Point GetPointer() const { return cover_.ScreenToClient(ui::GetCursorPos()); }
  bool AreControlsNeeded() const;

  ui::Window& cover_;
  const CoverState& state_;
  const Parts parts_;
  ui::Control* bar_stand_in_ = nullptr;
  ui::Point last_pointer_;  // On the screen.
};
