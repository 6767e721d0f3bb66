#pragma once

#include "QvClient/frame/player/player_views.h"
#include "QvClient/playback/play_state.h"

class PlaySession;

// The four layouts of the player window, and what each way back restores. UI thread only.
class CPlayerLayout {
 public:
  CPlayerLayout(const PlayerViews& views, const PlaySession& session);

  DisplayMode GetMode() const { return mode_; }
  bool IsSmall() const { return mode_ == DisplayMode::kSmall; }
  bool IsFullScreen() const { return mode_ == DisplayMode::kFullScreen; }

  // In full screen the side panel slides over the picture; in the small window there is none.
  void ShowSidePanel(bool show);
  bool IsSidePanelFolded() const;

  void EnterFullScreen();
  void ExitFullScreen();

  // The window takes the shape of `video` unless that is empty.
  void EnterSmallWindow(ui::Size video);
  void LeaveSmallWindow();

  void SetTopmost(bool topmost);

  // Keeps `overlay` in the place of the video surface; null brings the surface back.
  void HostOverlay(HWND overlay);

  void OnSize(SizeType type);
  void OnWindowPosChanged();

 private:
  void SetLayoutMode(DisplayMode mode);
  void UpdateFrame();
  void ShowSideAreas(bool show);
  void RelayoutVideoSurface();
  bool IsWindowed() const { return !IsSmall() && !IsFullScreen(); }

  const PlayerViews& views_;
  const PlaySession& session_;
  DisplayMode mode_ = DisplayMode::kNormal;
  DisplayMode windowed_mode_ = DisplayMode::kNormal;  // To return to; normal or folded.
  ui::Rect normal_rect_;
  ui::Rect small_rect_;  // Empty until the small window was first left.
  HWND overlay_ = nullptr;
};

// The size for a small window that is `size` high and shows `video`; `size` when that is empty.
ui::Size FitSmallWindow(ui::Size size, ui::Size video);
