#pragma once

#include <QDBusPendingReply>
#include <optional>

namespace ui {

// Holds off the screensaver, and idle sleep with it, through the session bus. The bus ends the hold
// when the process does. UI thread only.
class ScreensaverInhibitor {
 public:
  // False when there is no session bus.
  bool Inhibit();
  void Release();

 private:
  std::optional<QDBusPendingReply<uint>> cookie_;
};

}  // namespace ui
