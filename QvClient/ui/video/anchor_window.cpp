#include "QvClient/ui/video/anchor_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/ui/window_messages.h"
#include "platform/base/thread.h"
#include "platform/kit/video_surface.h"
#include "player/player_messages.h"

CPlayerAnchorWindow* CPlayerAnchorWindow::Create(HWND parent, const WString& title,
                                                 EngineReports engine_reports) {
  auto window = std::make_unique<CPlayerAnchorWindow>();
  window->engine_reports_ = std::move(engine_reports);
  return Window::Create(std::move(window),
                        {.kind = ui::WindowKind::kChild, .parent = parent, .title = title});
}

std::string CPlayerAnchorWindow::GetWindowClassName() const {
  return EditionName("PlayerAnchorUI");
}

void CPlayerAnchorWindow::InitWindow() {
  ui::Control* background = nullptr;
  if (!Require("background_btn", background)) return;
  background->Attach(ui::EventType::kMouseEnter,
                     [this] { ui::PostMessage(GetParent(), UWM_PLAYER_ANCHOR_MOUSE_ENTER); });
  background->Attach(ui::EventType::kMouseLeave,
                     [this] { ui::PostMessage(GetParent(), UWM_PLAYER_ANCHOR_MOUSE_LEAVE); });
}

LRESULT CPlayerAnchorWindow::HandleMessage(const ui::Message& message) {
  switch (message.id) {
    case WM_PLAYER_TIME_CHANGED:
    case WM_PLAYER_STATE_CHANGED:
    case WM_PLAYER_VOLUME_CHANGED:
    case WM_VIDEO_APPEARED:
    case UWM_PLAYER_COMMAND_DONE:
      if (!engine_reports_) {
        ui::PostMessage(GetParent(), message);
      } else if (message.id == WM_VIDEO_APPEARED) {
        // Sent while the surface places its picture, which its receiver hears of a turn later.
        nbase::ThreadManager::PostTask(
            kThreadUi, ToWeakCallback([this, message] { engine_reports_(message); }));
      } else {
        engine_reports_(message);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      return 0;
    default:
      return WindowImplBase::HandleMessage(message);
  }
}

HitCode CPlayerAnchorWindow::HitTest(ui::Point point) {
  return display_mode_ == DisplayMode::kFullScreen ? HTCLIENT : WindowImplBase::HitTest(point);
}
