#pragma once

#include "QvClient/frame/player/player_stage.h"
#include "QvClient/frame/player/player_window.h"
#include "QvClient/main/analytics/play_events.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/playback/play_director.h"

// For the player window's own sources. Each part knows only those above it.
struct CPlayerWindow::Parts {
  Parts(const PlayerViews& views, CPlayerControls& controls) : stage(views, session, controls) {
    auto& hub = CEventHub::GetInstance();
    hub.Subscribe(AppEvent::kLoginSucceed, nbase::Bind(&CPlayDirector::OnLoginSucceed, &director));
    hub.Subscribe(AppEvent::kLogout, nbase::Bind(&CPlayDirector::OnLogout, &director));
  }

  PlaySession session{analytics::MakePlayUsageHooks()};
  CPlayerEngine engine;
  CPlayerStage stage;
  CPlayDirector director{session, engine, stage};

  CPlayerLayout& layout = stage.layout();
  CPlayerSimplifiedCoverWindow& cover = stage.cover();
  CPlayback& playback = director.playback();
  CPlayPipeline& pipeline = director.pipeline();
};
