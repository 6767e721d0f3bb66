/*
 * Asks the session bus to hold off the screensaver and keeps the pending reply, which brings the
 * cookie that Release() must hand back to end the hold.
 */
#include "platform/kit/desktop/screensaver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

namespace ui {
namespace {

QDBusPendingCall CallScreensaver(const char* method, const QVariantList& arguments) {
  constexpr char kName[] = "org.freedesktop.ScreenSaver";
  auto call = QDBusMessage::createMethodCall(kName, "/org/freedesktop/ScreenSaver", kName, method);
  call.setArguments(arguments);
  return QDBusConnection::sessionBus().asyncCall(call);
}

}  // namespace

bool ScreensaverInhibitor::Inhibit() {
  if (!QDBusConnection::sessionBus().isConnected()) return false;
  // A reply still on its way is no error, so repeated calls send one request; a failed one is
  // tried again.
  if (!cookie_ || cookie_->isError()) {
    cookie_ = CallScreensaver("Inhibit", {QCoreApplication::applicationName(), "Playing a video"});
  }
  return true;
}

void ScreensaverInhibitor::Release() {
  if (!cookie_) return;
  // The cookie may still be on its way.
  auto* watcher = new QDBusPendingCallWatcher(*cookie_, QCoreApplication::instance());
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, cookie = *cookie_] {
    if (cookie.isValid()) CallScreensaver("UnInhibit", {cookie.value()});
    watcher->deleteLater();
  });
  // Cleared at once, as the watcher has its own copy; a following Inhibit() then sends a fresh
  // request.
  cookie_.reset();
}

}  // namespace ui
