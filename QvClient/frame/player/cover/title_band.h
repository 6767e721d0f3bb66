#pragma once

#include "QvClient/playback/play_state.h"
#include "platform/kit/label.h"
#include "platform/kit/window.h"

// The band along the top of the cover: the title and the window's buttons. UI thread only.
class CCoverTitleBand {
 public:
  enum class Style { kSolid, kOverlay };

  // False when the skin lacks a control.
  bool Bind(const ui::Window& cover);

  void SetVisible(bool visible) { box_->SetVisible(visible); }
  bool Contains(ui::Point point) const { return box_->GetVisibleRect().Contains(point); }

  void SetText(const WString& text) { caption_->SetText(text); }
  void SetStyle(Style style);
  // Solid above the video of the normal layout, a shade over it in the others.
  void SetStyleFor(DisplayMode mode);

  // While the side panel shows, the player window has these buttons above it.
  void ShowWindowButtons(bool show) { window_buttons_->SetVisible(show); }
  void SetMaximized(bool maximized);
  void SetTopmost(bool topmost);
  void OfferSmallWindow(bool offered) { small_window_->SetVisible(offered); }
  // Takes away every button that would move or resize the window.
  void SetFullScreen(bool full_screen) { tools_->SetVisible(!full_screen); }

 private:
  ui::Control* box_ = nullptr;
  ui::Label* caption_ = nullptr;
  ui::Control* tools_ = nullptr;
  ui::Control* window_buttons_ = nullptr;
  ui::Control* small_window_ = nullptr;
  ui::Control* maximize_ = nullptr;
  ui::Control* restore_ = nullptr;
  ui::Control* pin_ = nullptr;
  ui::Control* unpin_ = nullptr;
};
