#pragma once

#include "QvClient/frame/player/cover/cover_state.h"
#include "platform/kit/window.h"

class CCoverTips;
class CPlayerInterface;

// Turns keys, the wheel and clicks on the bare video into calls of the player. UI thread only.
class CCoverInput {
 public:
  CCoverInput(ui::Window& cover, CoverState& state, const ui::Control& bar, CCoverTips& tips)
      : cover_(cover), state_(state), bar_(bar), tips_(tips) {}

  // True when nothing else is to see the message.
  bool HandleMessage(const ui::Message& message);

 private:
  bool OnKeyUp(CPlayerInterface& player, WPARAM key);
  void OnButtonUp(CPlayerInterface& player, ui::Point point);
  void OnDoubleClick(CPlayerInterface& player, ui::Point point) const;
  bool IsBareVideo(ui::Point point) const;

  void ChangeVolume(CPlayerInterface& player, int step);
  void StartFastForward(CPlayerInterface& player);
  void StopFastForward(CPlayerInterface& player);

  ui::Window& cover_;
  CoverState& state_;
  const ui::Control& bar_;
  CCoverTips& tips_;
  float saved_rate_ = 1;
  bool pressed_on_video_ = false;  // A drag that only ends there is no click.
};
