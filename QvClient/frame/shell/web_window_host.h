#pragma once

#include <string>

#include "platform/base/delayed_task.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"

class CMainInterface;
class CModalParentWindow;

// Opens the main window's one web window over its cover, and clears both away. UI thread only.
class CWebWindowHost : public nbase::SupportWeakCallback {
 public:
  CWebWindowHost(CMainInterface& main, CModalParentWindow& modal_parent);
  ~CWebWindowHost() override;

  // Only brings the window to the front when it is open already.
  void Open(const std::string& page_url);

  // Null unless the window is open.
  HWND GetVisibleWindow() const;

  // The window has closed; it and the cover go a moment later.
  void OnHidden();

 private:
  void OnLoginSucceed();
  void ClearAway();

  CMainInterface& main_;
  CModalParentWindow& modal_parent_;
  HWND window_ = nullptr;
  nbase::DelayedTask pending_clear_;
};
