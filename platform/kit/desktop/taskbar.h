#pragma once

#include "platform/kit/message.h"

namespace utility::window {

// Takes the button of a shown window off the taskbar, or puts it back; hiding the window forgets
// the choice. False for a window without a native surface, and on desktops other than X11, which
// leave a program no say. GUI thread.
bool ShowTaskbarIcon(HWND window, bool show);

}  // namespace utility::window
