#pragma once

#include "platform/kit/window.h"

class CPlayerAnchorWindow;
class CPlayerControls;
class CPlayModel;
class CPlayerSidebarWindow;
class CPlayerSimplifiedCoverWindow;
class CWindowTransCoverBox;
namespace ui {
class Label;
}

// The controls of the player window and the windows that it always hosts. Once Bind and
// CreateWindows have succeeded none is null, and all live as long as the player window.
struct PlayerViews {
  // False when the skin lacks a control.
  bool Bind(ui::Window& player_window);
  // Throws std::runtime_error: there is no player without them. The windows act on `controls`,
  // and show what `model` has.
  void CreateWindows(CPlayerControls& controls, const CPlayModel& model);

  ui::Window* window = nullptr;

  CWindowTransCoverBox* player_client = nullptr;
  CWindowTransCoverBox* side_bar_client = nullptr;
  ui::Control* side_bar_client_parent = nullptr;
  ui::Control* wnd_op_btn_box = nullptr;
  ui::Label* media_title = nullptr;
  ui::Control* max_btn = nullptr;
  ui::Control* restore_btn = nullptr;
  ui::Control* topmost_open_btn = nullptr;
  ui::Control* topmost_close_btn = nullptr;

  CPlayerAnchorWindow* surface = nullptr;
  CPlayerSimplifiedCoverWindow* cover = nullptr;
  CPlayerSidebarWindow* sidebar = nullptr;
};
