#pragma once

#include "QvClient/frame/player/player_layout.h"
#include "QvClient/playback/player_overlay.h"

class CPlayerControls;
class CPlayerRetryWindow;
class CPlayerTryWatchEndWindow;

// Shows at most one overlay, each made on first use and kept. The small window has no room for
// them: there the overlay waits until the window is large again. UI thread only.
class CPlayerOverlays {
 public:
  // The overlays' buttons act on `controls`.
  CPlayerOverlays(const PlayerViews& views, CPlayerLayout& layout, CPlayerControls& controls)
      : views_(views), layout_(layout), controls_(controls) {}

  void Show(PlayerOverlay overlay);
  // Also takes back the notice below.
  void Hide();
  // Call it after entering or leaving the small window.
  void Refresh();
  void SetEnabled(bool enabled);

  // A message box over the cover. It runs a nested loop, so this must be the caller's last step.
  void ShowNoResourceNotice();

 private:
  // Null for none, and when the window cannot be made.
  ui::Window* PrepareWindow();
  ui::Window* PrepareRetryWindow();

  const PlayerViews& views_;
  CPlayerLayout& layout_;
  CPlayerControls& controls_;
  PlayerOverlay current_ = PlayerOverlay::kNone;
  nbase::WeakPtr<CPlayerRetryWindow> retry_;
  nbase::WeakPtr<CPlayerTryWatchEndWindow> member_end_;
  nbase::WeakPtr<CPlayerTryWatchEndWindow> login_end_;
  HWND notice_ = nullptr;
};
