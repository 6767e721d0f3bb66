#include "QvClient/frame/shell/dialog.h"

int CModalWindowImplBase::Run(std::unique_ptr<CModalWindowImplBase> dialog, HWND parent,
                              const WString& title) {
  auto* window = Create(std::move(dialog), {ui::WindowKind::kPopup, parent, title});
  if (!window) return kDismissed;
  const HWND handle = window->GetHWND();
  window->CenterWindow();
  const int result = window->RunModal(parent);
  ui::DestroyWindow(handle);
  return result;
}

void CModalWindowImplBase::Finish(int result) {
  Hide();
  Close(result);
}

LRESULT CModalWindowImplBase::HandleMessage(const ui::Message& message) {
  // A key that is still held from opening the dialog must not answer it.
  if (message.id == WM_KEYDOWN && !message.IsRepeat() && IsVisible()) {
    if (message.wparam == VK_RETURN) OnReturnKey();
    if (message.wparam == VK_ESCAPE) OnEscapeKey();
  }
  return WindowImplBase::HandleMessage(message);
}
