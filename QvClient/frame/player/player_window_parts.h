#pragma once

#include "QvClient/frame/player/player_stage.h"
#include "QvClient/frame/player/player_window.h"
#include "QvClient/playback/attached_play.h"
#include "QvClient/playback/play_service.h"

// For the player window's own sources. The stage is attached to the play for as long as the parts
// are there, so the play can be driven without asking whether it has a view.
struct CPlayerWindow::Parts {
  Parts(const PlayerViews& views, CPlayService& service, CPlayerControls& controls)
      : service(service),
        // The engine reports only once it has started, on the attached play.
        stage(views, service.session(), controls,
              [this](const ui::Message& report) { play.OnEngineReport(report); }),
        play(service.AttachView(stage)) {}
  // The play goes before the stage that shows it.
  ~Parts() { service.DetachView(); }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  CPlayService& service;
  CPlayerStage stage;
  CAttachedPlay& play;
  CPlayerLayout& layout = stage.layout();
  CPlayerSimplifiedCoverWindow& cover = stage.cover();
};
