#pragma once

#include "QvClient/frame/player/player_stage.h"
#include "QvClient/frame/player/player_window.h"

// For the player window's own sources.
struct CPlayerWindow::Parts {
  Parts(const PlayerViews& views, CPlayService& play, CPlayerControls& controls)
      : stage(views, play, controls) {}

  CPlayerStage stage;
  CPlayerLayout& layout = stage.layout();
  CPlayerSimplifiedCoverWindow& cover = stage.cover();
};
