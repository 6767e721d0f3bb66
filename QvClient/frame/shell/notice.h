#pragma once

#include "platform/base/text.h"
#include "platform/kit/message.h"

// A notice of one line, centred over `owner`, that goes by itself two seconds after it shows; for
// features that have no window of their own for it. Defined beside the notice's window, in
// frame/account. UI thread only.
void ShowNotice(HWND owner, WString text);
