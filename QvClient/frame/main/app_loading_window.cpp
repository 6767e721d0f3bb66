/*
 * Builds and sizes the window that is on show while the media engine starts. Open creates it,
 * centres it and gives it the focus; InitWindow wires the skin's buttons and takes the size from
 * the monitor.
 */
#include "QvClient/frame/main/app_loading_window.h"

#include <cmath>

#include "QvClient/data/config/edition.h"
#include "platform/kit/theme.h"
#include "platform/kit/window_functions.h"

HWND CAppLoadingWindow::Open() {
  auto* window =
      Create(std::make_unique<CAppLoadingWindow>(), {.title = WString(GetEdition().display_name)});
  if (!window) return nullptr;
  window->CenterWindow();
  window->Show(ui::Activation::kTakeFocus);
  return window->GetHWND();
}

std::string CAppLoadingWindow::GetWindowClassName() const {
  return EditionName("NothingWindow");
}

void CAppLoadingWindow::InitWindow() {
  SetIcon("brand/logo.svg");
  ui::Control* start = nullptr;
  ui::Control* minimize = nullptr;
  ui::Control* close = nullptr;
  if (!Require("app_start", start) || !Require("main_minbtn", minimize) ||
      !Require("main_closebtn", close)) {
    return;
  }
  minimize->AttachClick([this] { Minimize(); });
  // Hides and does not destroy, so the handle that Open returned stays valid.
  close->AttachClick([this] { Hide(); });
  start->SetVisible(true);

  // As the main window will be, but of the whole monitor, panels included.
  const ui::Size monitor = ui::GetMonitorRect(GetRect().Center()).GetSize();
  const double share = ui::GetClassNumber("client_window", "share");
  // Rounded to whole pixels: a share of 0.8 makes 1093 of a width of 1366. An empty result leaves
  // the size as it is.
  const ui::Size size{static_cast<int>(std::lround(monitor.width * share)),
                      static_cast<int>(std::lround(monitor.height * share))};
  if (!size.IsEmpty()) Resize(size);
}
