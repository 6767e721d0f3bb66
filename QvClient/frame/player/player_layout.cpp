/*
 * Moves the player window between its four layouts and puts back what each of them changed. The
 * mode changes only in SetLayoutMode, which passes it to the surface, the side panel and the
 * cover, then redoes the frame, the side areas and the hosted window. Entering full screen or the
 * small window leaves the other first, so the two never overlap. The way back from both is held in
 * windowed_mode_ and normal_rect_, and the latter is recorded only outside them.
 */
#include "QvClient/frame/player/player_layout.h"

#include "QvClient/frame/player/cover/cover_danmu.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/player/cover/title_band.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/playback/play_session.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "QvClient/ui/video/anchor_window.h"
#include "platform/kit/theme.h"

namespace {

// Lifts the small window's upper limit, which would otherwise still bound the window on its return
// to normal_rect_.
constexpr ui::Size kMaxSize{9999, 5624};

int BandFigure(std::string_view name) {
  return ui::GetClassFigure("player_bands", name);
}

// In the normal layout the title band and the control bar lie beside the picture, not over it.
ui::Insets NormalVideoMargins() {
  return {0, BandFigure("title"), 0, BandFigure("bar")};
}
// An overlay leaves only the title band free and covers the control bar's place too, whatever the
// layout.
ui::Insets OverlayMargins() {
  return {0, BandFigure("title"), 0, 0};
}

// The small window's least and largest size, the theme's.
ui::Size SmallSize(std::string_view bound) {
  // `bound` is the prefix of the figure's name: "min" reads "minwidth" and "minheight".
  const std::string name(bound);
  return {ui::GetClassFigure("player_small_window", name + "width"),
          ui::GetClassFigure("player_small_window", name + "height")};
}

// As small as the main window may be: the theme's.
ui::Size MinSize() {
  return {ui::GetClassFigure("client_window", "minwidth"),
          ui::GetClassFigure("client_window", "minheight")};
}

}  // namespace

ui::Size FitSmallWindow(ui::Size size, ui::Size video) {
  // The height stays and the width follows the picture: 270 high with a 1920 x 1080 video gives
  // 270 * 1920 / 1080 = 480.
  return video.IsEmpty() ? size : ui::Size{size.height * video.width / video.height, size.height};
}

CPlayerLayout::CPlayerLayout(const PlayerViews& views, const PlaySession& session)
    : views_(views), session_(session), normal_rect_(views.window->GetRect()) {
  views_.window->SetMinSize(MinSize());
  // Besides opening the panel, this runs SetLayoutMode once, so that the views start out in the
  // same mode as the layout.
  ShowSidePanel(true);
}

void CPlayerLayout::SetLayoutMode(DisplayMode mode) {
  // Set before the rest, because UpdateFrame and RelayoutVideoSurface read it. Full screen and the
  // small window leave windowed_mode_ alone.
  mode_ = mode;
  if (IsWindowed()) windowed_mode_ = mode;

  views_.surface->SetDisplayMode(mode);
  views_.sidebar->SetDisplayMode(mode);

  views_.cover->SetDisplayMode(mode);
  UpdateFrame();
  ShowSideAreas(mode == DisplayMode::kNormal);
  RelayoutVideoSurface();
}

// The hairline that sets the window off from the equally dark main window behind it.
void CPlayerLayout::UpdateFrame() {
  const int width = IsWindowed() && !views_.window->IsMaximized() ? 1 : 0;
  views_.window->GetRoot()->SetPadding({width, width, width, width});
}

void CPlayerLayout::ShowSideAreas(bool show) {
  views_.side_bar_client_parent->SetVisible(show);
  views_.window->UpdateLayout();
  // While the player window is hidden the panel's box stays hidden as well, so the panel has to be
  // shown again once the window is visible.
  if (show && views_.window->IsVisible()) {
    views_.side_bar_client->ShowWindowBox(false);
  } else {
    views_.side_bar_client->HideWindowBox(false);
  }
}

void CPlayerLayout::RelayoutVideoSurface() {
  // An overlay takes precedence over the surface in every mode, so a change of layout does not
  // remove it.
  if (overlay_) {
    views_.player_client->SetHostedWindow(overlay_, OverlayMargins());
  } else {
    const ui::Insets margins = mode_ == DisplayMode::kNormal ? NormalVideoMargins() : ui::Insets();
    views_.player_client->SetHostedWindow(views_.surface->GetHWND(), margins);
  }
}

void CPlayerLayout::HostOverlay(HWND overlay) {
  // Must come before the new window is put in, while the box still holds the one to be hidden.
  if (overlay != overlay_) views_.player_client->HideWindowBox(false);
  overlay_ = overlay;
  RelayoutVideoSurface();
  views_.player_client->ShowWindowBox(false);
}

// In full screen only the cover's sliding panel changes. In the small window the wish is just
// remembered, and LeaveSmallWindow applies it.
void CPlayerLayout::ShowSidePanel(bool show) {
  if (IsFullScreen()) return views_.cover->ShowFullScreenSidePanel(show);
  windowed_mode_ = show ? DisplayMode::kNormal : DisplayMode::kFolded;
  if (!IsSmall()) SetLayoutMode(windowed_mode_);
}

bool CPlayerLayout::IsSidePanelFolded() const {
  if (IsFullScreen()) return !views_.cover->IsFullScreenSidePanelVisible();
  return mode_ != DisplayMode::kNormal;
}

void CPlayerLayout::EnterFullScreen() {
  if (IsFullScreen()) return;
  LeaveSmallWindow();
  // From here on OnWindowPosChanged records nothing, so restoring and enlarging the window leave
  // normal_rect_ as it was.
  SetLayoutMode(DisplayMode::kFullScreen);
  // It comes back at its normal size. A window manager would remember the maximised one.
  if (views_.window->IsMaximized()) views_.window->Restore();
  views_.window->SetFullScreen(true);
  views_.cover->bar().UpdateResolutionText();
  views_.cover->bar().UpdateSpeedText();
}

void CPlayerLayout::ExitFullScreen() {
  if (!IsFullScreen()) return;
  views_.cover->ShowFullScreenSidePanel(false);
  // Done while the mode is still full screen, so that sizes passed through on the way are not
  // taken for the normal one.
  views_.window->SetFullScreen(false);
  SetLayoutMode(windowed_mode_);
  views_.cover->bar().UpdateResolutionText();
}

void CPlayerLayout::EnterSmallWindow(ui::Size video) {
  if (IsSmall()) return;
  ExitFullScreen();
  SetLayoutMode(DisplayMode::kSmall);

  ui::Window& window = *views_.window;
  if (window.IsMaximized()) window.Restore();
  // The limits have the video's shape too, and are set before the rectangle that has to fit them.
  window.SetMinSize(FitSmallWindow(SmallSize("min"), video));
  window.SetMaxSize(FitSmallWindow(SmallSize("max"), video));
  if (small_rect_.IsEmpty()) {
    window.SetRect(ui::AlignedRect(normal_rect_, FitSmallWindow(SmallSize("min"), video),
                                   ui::Align::kCenter, ui::Align::kCenter));
  } else {
    // Returns to the last corner and height, but fits the width to the present video: 480 x 270
    // becomes 360 x 270 for a 1440 x 1080 picture.
    window.SetRect(
        ui::Rect::At(small_rect_.TopLeft(), FitSmallWindow(small_rect_.GetSize(), video)));
  }
  SetTopmost(true);
}

void CPlayerLayout::LeaveSmallWindow() {
  if (!IsSmall()) return;
  ui::Window& window = *views_.window;
  // A maximised rectangle is not worth returning to, so small_rect_ then keeps its earlier value.
  if (window.IsMaximized()) {
    window.Restore();
  } else {
    small_rect_ = window.GetRect();
  }
  // Both limits must be the normal ones before normal_rect_ is applied. The maximum goes first, so
  // that a larger minimum does not exceed it.
  window.SetMaxSize(kMaxSize);
  window.SetMinSize(MinSize());
  window.SetRect(normal_rect_);
  SetTopmost(false);
  SetLayoutMode(windowed_mode_);

  // The cover has brought the danmaku back, whatever is playing.
  const PlayEpisodeInfo& episode = session_.episode();
  if (!episode.is_online || !episode.is_full_episode ||
      session_.detail().authorityInfo.commentRestricted) {
    views_.cover->danmu().ShowDanmu(false);
  }
}

void CPlayerLayout::SetTopmost(bool topmost) {
  views_.window->SetTopmost(topmost);
  views_.topmost_open_btn->SetVisible(!topmost);
  views_.topmost_close_btn->SetVisible(topmost);
  views_.cover->title().SetTopmost(topmost);
}

void CPlayerLayout::OnSize(SizeType type) {
  // Minimising changes neither the buttons nor the frame, which keep the state from before.
  if (type == SIZE_MINIMIZED) return;
  views_.max_btn->SetVisible(type != SIZE_MAXIMIZED);
  views_.restore_btn->SetVisible(type == SIZE_MAXIMIZED);
  views_.cover->OnPlayerSizeChanged(type);
  UpdateFrame();
}

void CPlayerLayout::OnWindowPosChanged() {
  const ui::Window& window = *views_.window;
  if (IsWindowed() && !window.IsMaximized() && !window.IsMinimized()) {
    normal_rect_ = window.GetRect();
  }
}
