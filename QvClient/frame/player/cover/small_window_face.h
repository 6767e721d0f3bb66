#pragma once

#include "QvClient/playback/play_state.h"
#include "platform/kit/slider.h"
#include "platform/kit/window.h"

class CPlayerControls;

// What the cover shows in the small window: its few controls, or that it loads or has failed. UI
// thread only.
class CSmallWindowFace {
 public:
  explicit CSmallWindowFace(CPlayerControls& player) : player_(player) {}

  // False when the skin lacks a control.
  bool Bind(const ui::Window& cover);

  void ShowControls(bool show);
  void ShowLoading(bool loading);
  void ShowFailure(bool failed);
  bool HasFailed() const { return failure_->IsVisible(); }
  void Hide();

  void SetProgress(float percent) { slider_->SetValue(percent); }
  void UpdatePlayButtons(PlayState state);

 private:
  void OnSliderMoved();

  CPlayerControls& player_;
  ui::Control* box_ = nullptr;
  ui::Control* empty_cover_ = nullptr;
  ui::Control* loading_ = nullptr;
  ui::Control* controls_ = nullptr;
  ui::Control* failure_ = nullptr;
  ui::Control* start_ = nullptr;
  ui::Control* pause_ = nullptr;
  ui::Slider* slider_ = nullptr;
  bool seek_armed_ = true;  // Keeps a drag from seeking at each of its steps.
};
