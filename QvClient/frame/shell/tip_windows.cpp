#include "QvClient/frame/shell/tip_windows.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/window_messages.h"

std::string CMouseSenseBaseWindow::GetWindowClassName() const {
  return EditionName("SearchHistoryFrame");
}

std::string CTipBaseWindow::GetWindowClassName() const {
  return EditionName("TipWindow");
}

void CTipBaseWindow::SetShown(bool shown) {
  if (!shown) Hide();
}

void CTipBaseWindow::OnMouseLeave() {
  // The pointer may only have moved onto a window inside the tip.
  if (!GetRect().Contains(ui::GetCursorPos())) Hide();
}

void CTipBaseWindow::OnKillFocus(HWND gainer) {
  const HWND clicked = ui::WindowFromPoint(ui::GetCursorPos());
  if (clicked && (!gainer || gainer == clicked || ui::IsChild(gainer, clicked))) {
    ui::PostMessage(GetParent(), UWM_TIP_LOST_FOCUS, 0, 1);
  }
}
