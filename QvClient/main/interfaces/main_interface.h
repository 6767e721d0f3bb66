#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "QvClient/data/interface.h"
#include "QvClient/main/interfaces/page_id.h"
#include "platform/base/text.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"

namespace channel {
struct ChannelNavigatorStruct;
}

enum class PersonalCenterTab { kHistory = 0, kFavorites = 1, kDownloading = 2, kDownloaded = 3 };

// Where a search keyword came from.
enum class SearchSource {
  kHistory = 0,
  kSuggestion = 1,
  kMainBar = 2,
  kTopBar = 3,
  kPageSwitch = 4
};

// The main window, and through it the application.
class CMainInterface : public CInterface, public virtual nbase::SupportWeakCallback {
 public:
  static constexpr std::string_view kName = "main";

  // Hides everything and stops the player, which calls Quit once its engine is idle.
  virtual void Exit() = 0;
  // Ends the UI thread's loop. Any thread.
  virtual void Quit() = 0;
  // Accepts a command that a second launch has forwarded. Any thread.
  virtual bool HandleIPCMessage(const std::string& text) = 0;
  virtual void RequestServerTime() = 0;

  virtual HWND GetHwnd() const = 0;
  virtual void HideToTray() = 0;
  virtual void ShowAndActivate() = 0;
  virtual void EnableMainWindow(bool enable) = 0;

  // The cover darkens the main window under a dialog. Its handle is null until it was first shown.
  virtual void ShowObscureCover() = 0;
  virtual void HideObscureCover() = 0;
  virtual HWND GetObscureCoverHwnd() const = 0;

  // Takes a channel's id or a PageId.
  virtual void ShowChannelPage(int id) = 0;
  // Shows the channel or the rank list of a navigator entry.
  virtual void OpenChannelItem(const channel::ChannelNavigatorStruct& item) = 0;
  // Opens a channel of the navigator as if the user had chosen it there.
  virtual void OpenChannelById(int id) = 0;
  virtual void ShowPreviousPage() = 0;
  // False when there is no personal centre.
  virtual bool ShowPersonalCenterTab(PersonalCenterTab tab) = 0;
  virtual void StartSearch(const WString& keyword, SearchSource source, bool add_to_history) = 0;

  virtual void ShowFullHistoryWindow() = 0;
  virtual void ShowMessageWindow(bool show) = 0;
  virtual void ShowSettingsWindow(bool show) = 0;
  // Tells the user of a gift of so many VIP days; of none, that it was received before.
  virtual void ShowVipActivityWindow(int days) = 0;

  // Opens the web window on the VIP page.
  virtual void OpenVipPage() = 0;
  virtual void OnWebWindowHidden() = 0;
  // Tells the user when no browser could show the page.
  virtual void OpenFeedBackWebPage() = 0;
  // `done` learns on the UI thread whether a browser could be asked to show the list.
  virtual void OpenFeedbackListPage(std::function<void(bool opened)> done) = 0;
};
