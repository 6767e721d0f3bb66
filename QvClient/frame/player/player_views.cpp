/*
 * Finds the player window's named controls, then creates the windows it hosts: the surface, the
 * cover and the sidebar. Bind has to succeed first, because CreateWindows uses the window it
 * stored as parent and hands the new handles to the boxes it found. A missing control is answered
 * with false, a window that can't be created with an exception.
 */
#include "QvClient/frame/player/player_views.h"

#include <stdexcept>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/player/cover/cover_window.h"
#include "QvClient/frame/sidebar/sidebar_window.h"
#include "QvClient/ui/catalogue/window_box.h"
#include "QvClient/ui/video/anchor_window.h"
#include "platform/kit/label.h"

bool PlayerViews::Bind(ui::Window& player_window) {
  window = &player_window;
  // The chain stops at the first control that is missing and leaves the pointers after it null, so
  // the struct is of no use once this has answered false.
  return window->Require("player_client", player_client) &&
         window->Require("side_bar_client", side_bar_client) &&
         window->Require("side_bar_client_parent", side_bar_client_parent) &&
         window->Require("wnd_op_btn_box", wnd_op_btn_box) &&
         window->Require("media_title", media_title) &&
         window->Require("max_player_btn", max_btn) &&
         window->Require("restore_player_btn", restore_btn) &&
         window->Require("player_topmost_open_btn", topmost_open_btn) &&
         window->Require("player_topmost_close_btn", topmost_close_btn);
}

void PlayerViews::CreateWindows(CPlayerControls& controls, const CPlayModel& model) {
  surface = CPlayerAnchorWindow::Create(window->GetHWND(), EditionName(u"PlayerAnchorWindowClass"));
  if (!surface) throw std::runtime_error("player anchor window create failed.");

  cover = CPlayerSimplifiedCoverWindow::Create(window->GetHWND(), controls, model);
  if (!cover) throw std::runtime_error("player cover window create failed.");
  player_client->SetCoverWindow(cover->GetHWND());

  // The sidebar is parented to the cover, not to the player window, so the cover has to exist by
  // now.
  sidebar =
      ui::Window::Create(std::make_unique<CPlayerSidebarWindow>(controls, model),
                         {ui::WindowKind::kCover, cover->GetHWND(), EditionName(u"PlayerSidebar")});
  if (!sidebar) throw std::runtime_error("player sidebar window create failed.");
  side_bar_client->SetHostedWindow(sidebar->GetHWND());
}
