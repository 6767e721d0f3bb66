#include "QvClient/frame/shell/modal_window.h"

#include <memory>
#include <set>
#include <utility>

#include "QvClient/frame/window_messages.h"
#include "platform/kit/window.h"

namespace {

// The parents over which a dialog is running, once for each dialog.
std::multiset<HWND> blocked_parents;

// Answers UWM_MODAL_END for a parent of any class.
class CModalEndFilter : public ui::IUIMessageFilter {
 public:
  explicit CModalEndFilter(HWND parent) : parent_(parent) {}

  std::optional<LRESULT> FilterMessage(const ui::Message& message) override {
    if (message.id != UWM_MODAL_END) return std::nullopt;
    // The opener may have gone straight on to its next dialog.
    if (!blocked_parents.contains(parent_)) {
      ui::EnableWindow(parent_, true);
      ui::SetForegroundWindow(parent_);
    }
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
  ui::EnableWindow(GetHwnd(), false);
}

void CModalParentWindow::EnableAfterModal() {
  ui::EnableWindow(GetHwnd(), true);
}

void CModalWindow::ShowModal(CModalParentWindow* modal_parent) {
  modal_parent_ = modal_parent;
  disabled_window_ = modal_parent ? modal_parent->GetHwnd() : ui::GetParent(GetHwnd());
  if (modal_parent) {
    modal_parent->DisableForModal();
  } else {
    ui::EnableWindow(disabled_window_, false);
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
    ui::EnableWindow(disabled, true);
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
  const auto block = blocked_parents.insert(parent);
  ui::EnableWindow(parent, false);
  const int result = RunLoop(GetHwnd());
  blocked_parents.erase(block);
  PostModalEnd(parent);
  return result;
}
