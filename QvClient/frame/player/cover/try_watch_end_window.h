#pragma once

#include "platform/kit/label.h"
#include "platform/kit/window.h"

class CPlayerControls;

// What would let the user watch on.
enum class TryWatchEndKind { kMember = 0, kLogin = 1 };

// Covers the video once the free part of an episode is over, and offers what can be done next. UI
// thread only.
class CPlayerTryWatchEndWindow : public ui::WindowImplBase {
 public:
  CPlayerTryWatchEndWindow(TryWatchEndKind kind, CPlayerControls& player)
      : kind_(kind), player_(player) {}

  std::string GetWindowClassName() const override;

  // Makes the offers follow the user's present rights.
  void Refresh();

 private:
  std::string GetSkinFolder() const override { return "player"; }
  std::string GetSkinFile() const override { return "PlayerTryWatchEnd.xml"; }
  void InitWindow() override;

  void UpdateButtons();

  const TryWatchEndKind kind_;
  CPlayerControls& player_;
  ui::Control* login_ = nullptr;
  ui::Control* vip_box_ = nullptr;
  ui::Control* app_button_ = nullptr;
  ui::Control* app_place_holder_ = nullptr;  // Where the skin has one.
  ui::Label* message_ = nullptr;
};
