/*
 * Puts an icon in the system tray and turns its clicks into tasks of the current message loop.
 * Where the session bus has a tray service, a menu built from the options is attached to the icon;
 * elsewhere a right click goes to on_context_menu. Every handler passes through Post(), so none
 * runs inside Qt's signal.
 */
#include "platform/kit/desktop/system_tray_icon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QSystemTrayIcon>
#include <utility>

#include "platform/base/message_loop.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/internal/qt_types.h"
#include "platform/kit/theme.h"

namespace ui {
namespace {

// A tray that lives on the session bus draws the menus itself, and need not report a right click.
bool TrayDrawsItsOwnMenus() {
  const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  return bus && bus->isServiceRegistered("org.kde.StatusNotifierWatcher");
}

class SystemTrayIcon final : public TrayIcon {
 public:
  explicit SystemTrayIcon(TrayOptions options) : options_(std::move(options)) {
    icon_.setIcon(QIcon(QString::fromStdString(ResolveThemeFile(options_.icon))));
    icon_.setToolTip(ToQt(options_.tooltip));
    if (TrayDrawsItsOwnMenus()) OfferMenu();
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
    icon_.show();
  }

 private:
  void OfferMenu() {
    for (const TrayOptions::MenuItem& item : options_.menu) {
      // Capturing the item by reference works because options_ is const and outlives menu_.
      menu_.addAction(ToQt(item.text), [this, &item] { Post(item.on_click); });
    }
    icon_.setContextMenu(&menu_);
  }

  void OnActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
      Post(options_.on_activate);
    } else if (reason == QSystemTrayIcon::Context && !icon_.contextMenu()) {
      Post(options_.on_context_menu);
    }
  }

  void Post(const nbase::Task& handler) {
    if (handler) nbase::MessageLoop::Current()->PostTask(alive_.ToWeakCallback(handler));
  }

  // Members are destroyed from the bottom up, so their order matters: alive_ goes first, then
  // icon_, then the menu_ it points to but does not own, and options_ last.
  const TrayOptions options_;
  QMenu menu_;
  QSystemTrayIcon icon_;
  nbase::WeakCallbackFlag alive_;
};

}  // namespace

std::unique_ptr<TrayIcon> CreateSystemTrayIcon(TrayOptions options) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
  return std::make_unique<SystemTrayIcon>(std::move(options));
}

}  // namespace ui
