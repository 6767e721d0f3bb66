#pragma once

#include "QvClient/frame/player/play_director.h"
#include "QvClient/frame/player/player_window.h"
#include "QvClient/main/analytics/play_events.h"

// For the player window's own sources. Each part knows only those above it.
struct CPlayerWindow::Parts {
  Parts(const PlayerViews& views, CPlayerControls& controls) : stage(views, session, controls) {}

  PlaySession session{analytics::MakePlayUsageHooks()};
  CPlayerEngine engine;
  CPlayerStage stage;
  CPlayDirector director{session, engine, stage};

  CPlayerLayout& layout = stage.layout();
  CPlayerSimplifiedCoverWindow& cover = stage.cover();
  CPlayback& playback = director.playback();
  CPlayPipeline& pipeline = director.pipeline();
};
