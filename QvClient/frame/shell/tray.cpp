#include "QvClient/frame/shell/tray.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/tray_menu_window.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/desktop/desktop.h"

CTray::CTray(CMainInterface& main)
    : main_(main),
      icon_(ui::Desktop::Get().AddTrayIcon({
          .icon = "brand/logo.svg",
          .tooltip = WString(GetEdition().display_name),
          .on_activate = [this] { main_.ShowAndActivate(); },
          .on_context_menu = [this] { ShowMenu(); },
          .menu = {{u"退出", [this] { main_.Exit(); }}},
      })) {}

CTray::~CTray() {
  ui::DestroyWindow(menu_);
}

void CTray::ShowMenu() {
  ui::DestroyWindow(menu_);
  auto* menu = ui::Window::Create(
      std::make_unique<CTrayMenuWindow>(),
      {ui::WindowKind::kNativePopup, main_.GetHwnd(), EditionName(u"TrayMenuWindow")});
  if (!menu) return;
  menu_ = menu->GetHWND();
  menu->PopUp();
}
