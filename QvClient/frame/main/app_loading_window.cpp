#include "QvClient/frame/main/app_loading_window.h"

#include "QvClient/data/config/edition.h"

HWND CAppLoadingWindow::Open(ui::Size size) {
  auto* window =
      Create(std::make_unique<CAppLoadingWindow>(), {.title = WString(GetEdition().display_name)});
  if (!window) return nullptr;
  window->Resize(size);
  window->CenterWindow();
  window->Show(ui::Activation::kTakeFocus);
  return window->GetHWND();
}

std::string CAppLoadingWindow::GetWindowClassName() const {
  return EditionName("NothingWindow");
}

void CAppLoadingWindow::InitWindow() {
  SetIcon("brand/logo.svg");
  ui::Control* minimize = nullptr;
  ui::Control* close = nullptr;
  if (!Require("main_minbtn", minimize) || !Require("main_closebtn", close)) return;
  minimize->AttachClick([this] { Minimize(); });
  close->AttachClick([this] { Hide(); });
}
