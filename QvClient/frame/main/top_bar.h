#pragma once

#include <memory>

#include "QvClient/main/interfaces/main_interface.h"
#include "platform/base/text.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"

namespace login {
struct VipInfo;
}
namespace ui {
class Box;
}
class CSearchDropDowns;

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
// shows who is signed in, and runs the search box with its drop-downs; all else it reports to the
// main window with UWM_TOPBAR_EVENT. UI thread only.
class CTopBar : public virtual nbase::SupportWeakCallback {
 public:
  enum class Place { kMainWindow, kOverBanner };
  // Its height, the theme's.
  static int GetHeight();

  // `root` holds those controls.
  CTopBar(ui::Box& root, HWND main_window, Place place);
  ~CTopBar() override;

  void SetVisible(bool visible);
  // How much of the page's colour lies behind the controls, from 0 over a banner to 1.
  void SetBackdrop(double opacity);
  void UpdateMaxRestoreButtons(bool show_maximize);
  WString GetSearchText() const;
  // Empty while the history's drop-down stands in for it.
  void SetHistoryTooltip(const WString& text);
  // Writes `text` into the box, unless the search came from this box, where it stands already.
  // The change opens no drop-down.
  void SetSearchText(const WString& text, SearchSource source);
  // What the box typed into here is called.
  SearchSource GetSource() const;
  void HideSearchDropDowns();
  // Whether the search box has the keyboard of its window.
  bool HasSearchFocus() const;
  // Gives the keyboard to the search box, with the caret after its text.
  void FocusSearch();
  // Hides the drop-downs that the pointer is not over.
  void OnMainWindowMoved();

 private:
  void ReportEvents(HWND main_window);
  void UpdateLoginState();
  void UpdateVipIcon(const login::VipInfo& vip);
  void UpdateMessageBadge();
  void ShowSearchFocus(bool focused);
  void OnSearchFocus(bool clicked);
  void OnSearchFocusLost();
  void OnSearchSubmit();
  void SetControlVisible(std::string_view name, bool visible);

  ui::Box& root_;
  const Place place_;
  std::unique_ptr<CSearchDropDowns> drop_downs_;
};
