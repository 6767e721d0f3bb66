#pragma once

#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"

namespace ui {
class Box;
}

// UWM_TOPBAR_EVENT's wparam.
enum class TopBarControl {
  kSearchEdit = 1,
  kSearchButton = 2,
  kAvatar = 3,
  kHistory = 4,
  kRefresh = 5,
  kFeedback = 6,
  kMessages = 7,
  kSettings = 8,
  kDownloads = 9,
  kMinimize = 10,
  kMaximize = 11,
  kRestore = 12,
  kClose = 13,
  kSignIn = 14,
};

// UWM_TOPBAR_EVENT's lparam. Its payload is the control's ui::Rect on the screen.
enum class TopBarEvent { kClick = 1, kButtonUp = 4, kHover = 7, kLeave = 8 };

// Runs the controls of "main/TopBar.xml", in the main window or in the bar over the home banner. It
// shows who is signed in and hands on a search; all else it reports to the main window with
// UWM_TOPBAR_EVENT. UI thread only.
class CTopBar : public virtual nbase::SupportWeakCallback {
 public:
  enum class Place { kMainWindow, kOverBanner };

  // `root` holds those controls.
  CTopBar(ui::Box& root, HWND main_window, Place place);

  void UpdateMaxRestoreButtons(bool show_maximize);

 private:
  void ReportEvents(HWND main_window);
  void UpdateLoginState();
  void OnSearchSubmit();
  void SetControlVisible(std::string_view name, bool visible);

  ui::Box& root_;
  const Place place_;
};
