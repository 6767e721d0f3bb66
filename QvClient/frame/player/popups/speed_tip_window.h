#pragma once

#include "QvClient/frame/player/popups/list_window.h"
#include "QvClient/ui/player/speed_labels.h"

class CPlayerControls;

// The speed that a row stands for.
struct XSpeedConfig : ui::UserDataBase {
  explicit XSpeedConfig(int speed) : speed(speed) {}
  int speed;  // In percent.
};

// Lets the user choose the playback speed. UI thread only.
class CPlayerXSpeedTipWindow : public CVListWindow {
 public:
  explicit CPlayerXSpeedTipWindow(CPlayerControls& player) : player_(player) {}

  void SetCurrentSpeed(int percent) { current_speed_ = percent; }
  void RefreshSpeedList();

 private:
  void OnItemClick(const ui::EventArgs& click);

  CPlayerControls& player_;
  int current_speed_ = kNormalSpeed;
};
