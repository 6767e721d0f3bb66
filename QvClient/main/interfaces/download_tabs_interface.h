#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "QvClient/data/interface.h"
#include "platform/kit/message.h"

class CDownloadQueue;

// One of the personal centre's two download tabs: the queue of episodes being downloaded, or the
// episodes on disk. Each follows `CDownloadsModel`, which tells it of added and finished episodes.
// The download queue begins when its tab is made, if the picker has not begun it already, so the
// personal centre may create them before anybody opens their tabs. A kit window: destroying it
// frees the object. UI thread only.
class CDownloadTaskWindowInterface {
 public:
  virtual HWND GetHwnd() const = 0;
  // Another user signed in. The download queue has followed the account by then.
  virtual void ReloadTasks() = 0;
  // At logout. The downloaded tab empties its list; the downloading tab keeps its rows.
  virtual void ClearTasks() = 0;

 protected:
  ~CDownloadTaskWindowInterface() = default;
};

enum class DownloadTab { kDownloading = 0, kDownloaded = 1 };

// Makes the download tabs' windows. The downloads feature registers it; without it the personal
// centre hosts empty windows in those tabs.
class CDownloadTabsInterface : public CInterface {
 public:
  static constexpr std::string_view kName = "download_tabs";

  ~CDownloadTabsInterface() override = default;

  // A hidden child of `parent`, titled `title`. Null when the window could not be created.
  virtual CDownloadTaskWindowInterface* CreateTaskWindow(DownloadTab tab, HWND parent,
                                                         const std::string& title) = 0;
};

// The downloads feature's implementation, which registers itself for as long as it lives; its
// downloading tab shows `queue`. The main window makes it at start-up.
std::unique_ptr<CDownloadTabsInterface> MakeDownloadTabs(CDownloadQueue& queue);
