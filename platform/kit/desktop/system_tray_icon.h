#pragma once

#include <memory>

#include "platform/kit/desktop/desktop.h"

namespace ui {

// Null when the desktop has no tray.
std::unique_ptr<TrayIcon> CreateSystemTrayIcon(TrayOptions options);

}  // namespace ui
