#include "QvClient/frame/shell/web_window_host.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/cef_window.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/main_interface.h"

namespace {

constexpr nbase::Milliseconds kUnloadTime{400};

}  // namespace

CWebWindowHost::CWebWindowHost(CMainInterface& main, CModalParentWindow& modal_parent)
    : main_(main), modal_parent_(modal_parent) {
  CEventHub::GetInstance().Subscribe(AppEvent::kLoginSucceed,
                                     nbase::Bind(&CWebWindowHost::OnLoginSucceed, this));
}

CWebWindowHost::~CWebWindowHost() {
  ui::DestroyWindow(window_);
}

void CWebWindowHost::Open(const std::string& page_url) {
  if (GetVisibleWindow()) return ui::SetForegroundWindow(window_);
  ui::DestroyWindow(window_);
  auto* window = ui::Window::Create(
      std::make_unique<CEFWindow>(page_url),
      {ui::WindowKind::kNativePopup, main_.GetHwnd(), WString(GetEdition().display_name)});
  if (!window) return;
  pending_clear_.Cancel();
  window_ = window->GetHWND();
  main_.ShowObscureCover();
  window->CenterWindow();
  window->ShowModal(&modal_parent_);
  window->Reopen(false);
}

HWND CWebWindowHost::GetVisibleWindow() const {
  return ui::IsWindowVisible(window_) ? window_ : nullptr;
}

void CWebWindowHost::OnHidden() {
  // Hidden again before then, it is still cleared away once, at the first time.
  if (!pending_clear_.IsArmed()) pending_clear_.Arm(kUnloadTime, [this] { ClearAway(); });
}

void CWebWindowHost::OnLoginSucceed() {
  if (auto* window = static_cast<CEFWindow*>(ui::Window::FromHandle(GetVisibleWindow()))) {
    window->CallJSFunction("on_login_succeed");
  }
}

void CWebWindowHost::ClearAway() {
  ui::DestroyWindow(window_);
  main_.HideObscureCover();
}
