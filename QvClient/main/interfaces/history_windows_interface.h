#pragma once

#include <string_view>

#include "QvClient/data/interface.h"
#include "platform/kit/geometry.h"
#include "platform/kit/message.h"

// The watch history's windows over the main window: the full history pop-up and the drop-down
// under the history button. The personal centre registers it ("history_windows"). UI thread only.
class CHistoryWindowsInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "history_windows";

  // Over the main window's cover, which it hides again with the window.
  virtual void ShowFullHistoryWindow() = 0;
  // The latest entries under `button`, in screen coordinates, in a pop-up of `owner`. False, with
  // nothing shown, while the history is empty.
  virtual bool ShowHistoryTip(HWND owner, const ui::Rect& button) = 0;
  // Hides the drop-down shortly, unless the pointer has come onto it.
  virtual void OnHistoryButtonLeft() = 0;
};
