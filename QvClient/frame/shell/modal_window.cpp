#include "QvClient/frame/shell/modal_window.h"

#include <memory>
#include <set>
#include <utility>

#include "QvClient/ui/window_messages.h"
#include "platform/kit/window.h"

namespace {

// The windows over which a dialog is open, once for each dialog. Dialogs overlap: a web page opens
// the login window, and an update comes up unasked.
std::multiset<HWND> blocked_parents;

void Block(HWND parent) {
  blocked_parents.insert(parent);
  ui::EnableWindow(parent, false);
}

void DropBlock(HWND parent) {
  blocked_parents.extract(parent);
}

bool EnableUnlessBlocked(HWND parent) {
  if (blocked_parents.contains(parent)) return false;
  ui::EnableWindow(parent, true);
  return true;
}

void Unblock(HWND parent) {
  DropBlock(parent);
  EnableUnlessBlocked(parent);
}

// Answers UWM_MODAL_END for a parent of any class.
class CModalEndFilter : public ui::IUIMessageFilter {
 public:
  explicit CModalEndFilter(HWND parent) : parent_(parent) {}

  std::optional<LRESULT> FilterMessage(const ui::Message& message) override {
    if (message.id != UWM_MODAL_END) return std::nullopt;
    // The opener may have gone straight on to its next dialog.
    if (EnableUnlessBlocked(parent_)) ui::SetForegroundWindow(parent_);
    return 0;
  }

 private:
  const HWND parent_;
};

void PostModalEnd(HWND parent) {
  ui::Window* window = ui::Window::FromHandle(parent);
  if (!window) return;
  // The message owns the filter, which so lasts just as long as it is needed.
  const auto filter = std::make_shared<CModalEndFilter>(parent);
  window->AddMessageFilter(filter.get());
  ui::PostMessage(parent, {.id = UWM_MODAL_END, .payload = filter});
}

int RunLoop(HWND dialog) {
  ui::Window* window = ui::Window::FromHandle(dialog);
  if (!window) return CModalWindow::kDismissed;
  window->Show(ui::Activation::kTakeFocus);
  return static_cast<int>(window->RunModalLoop().value_or(CModalWindow::kDismissed));
}

}  // namespace

void CModalParentWindow::DisableForModal() {
  Block(GetHwnd());
}

void CModalParentWindow::EnableAfterModal() {
  Unblock(GetHwnd());
}

void CModalWindow::ShowModal(CModalParentWindow* modal_parent) {
  modal_parent_ = modal_parent;
  disabled_window_ = modal_parent ? modal_parent->GetHwnd() : ui::GetParent(GetHwnd());
  if (modal_parent) {
    modal_parent->DisableForModal();
  } else {
    Block(disabled_window_);
  }
  ui::ShowWindow(GetHwnd(), ui::Activation::kTakeFocus);
}

void CModalWindow::EndModal() {
  ui::HideWindow(GetHwnd());
  const HWND disabled = std::exchange(disabled_window_, nullptr);
  if (!ui::IsWindow(disabled)) return;
  if (modal_parent_) {
    modal_parent_->EnableAfterModal();
  } else {
    Unblock(disabled);
  }
}

int CModalWindow::RunModal(CModalParentWindow* modal_parent) {
  const HWND parent = modal_parent ? modal_parent->GetHwnd() : nullptr;
  if (modal_parent) modal_parent->DisableForModal();
  const int result = RunLoop(GetHwnd());
  if (ui::IsWindow(parent)) {
    modal_parent->EnableAfterModal();
    ui::SetFocus(parent);
  }
  return result;
}

int CModalWindow::RunModal(HWND parent) {
  Block(parent);
  const int result = RunLoop(GetHwnd());
  DropBlock(parent);
  PostModalEnd(parent);
  return result;
}
