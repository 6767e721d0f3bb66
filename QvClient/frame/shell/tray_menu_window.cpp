#include "QvClient/frame/shell/tray_menu_window.h"

#include <algorithm>

#include "QvClient/data/config/edition.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/theme.h"

namespace {

enum Timer { kTimerUnvisited = 1, kTimerExit };

constexpr std::chrono::milliseconds kUnvisitedLife{2000};
// Lets the menu disappear before the client gets busy with exiting.
constexpr std::chrono::milliseconds kExitDelay{200};

// Above the pointer, or below it where the tray is at the top of the screen, the theme's gap away.
ui::Point MenuPosition(ui::Point pointer, ui::Size menu) {
  const ui::Rect area = ui::GetWorkArea(pointer);
  const int gap = ui::GetClassFigure("tray_menu", "gaptopointer");
  const int above = pointer.y - gap - menu.height;
  return {std::max(area.left, std::min(pointer.x - menu.width / 2, area.right - menu.width)),
          above >= area.top ? above : pointer.y + gap};
}

}  // namespace

std::string CTrayMenuWindow::GetWindowClassName() const {
  return EditionName("TrayMenuUI");
}

void CTrayMenuWindow::PopUp() {
  Move(MenuPosition(ui::GetCursorPos(), GetSize()));
  SetTopmost(true);
  Show(ui::Activation::kTakeFocus);
  SetTimer(kTimerUnvisited, kUnvisitedLife);
}

void CTrayMenuWindow::InitWindow() {
  ui::Control* exit = nullptr;
  if (Require("exit_app_btn", exit))
    exit->AttachClick(nbase::Bind(&CTrayMenuWindow::OnExitClick, this));
}

LRESULT CTrayMenuWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_KEYDOWN && IsVisible()) {
    if (message.wparam == VK_RETURN) OnExitClick();
    if (message.wparam == VK_ESCAPE) Hide();
  }
  return WindowImplBase::HandleMessage(message);
}

void CTrayMenuWindow::OnTimer(WPARAM id) {
  KillTimer(id);
  if (id == kTimerUnvisited && !ui::IsCursorInWindow(GetHWND())) Hide();
  if (auto* main = CInterfaceComponent::GetMainInterface(); main && id == kTimerExit) main->Exit();
}

void CTrayMenuWindow::OnExitClick() {
  Hide();
  SetTimer(kTimerExit, kExitDelay);
}
