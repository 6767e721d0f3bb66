#pragma once

#include "QvClient/frame/player/cover/cover_state.h"
#include "platform/kit/window.h"

class CCoverTips;
class CPlayerControls;
class CPlayModel;

// Turns keys, the wheel and clicks on the bare video into calls of the player. UI thread only.
class CCoverInput {
 public:
  CCoverInput(ui::Window& cover, CoverState& state, const ui::Control& bar, CCoverTips& tips,
              CPlayerControls& player, const CPlayModel& model)
      : cover_(cover), state_(state), bar_(bar), tips_(tips), player_(player), model_(model) {}

  // True when nothing else is to see the message.
  bool HandleMessage(const ui::Message& message);

 private:
  bool OnKeyUp(WPARAM key);
  void OnButtonUp(ui::Point point);
  void OnDoubleClick(ui::Point point) const;
  bool IsBareVideo(ui::Point point) const;

  void ChangeVolume(int step);
  void StartFastForward();
  void StopFastForward();

  ui::Window& cover_;
  CoverState& state_;
  const ui::Control& bar_;
  CCoverTips& tips_;
  CPlayerControls& player_;
  const CPlayModel& model_;
  float saved_rate_ = 1;
  bool pressed_on_video_ = false;  // A drag that only ends there is no click.
};
