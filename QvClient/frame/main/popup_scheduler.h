#pragma once

#include <functional>
#include <string>
#include <vector>

#include "QvClient/data/channel/popup.h"
#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/ui/catalogue/poster_request.h"
#include "platform/kit/window.h"

class CMainPopupWindow;

// Shows the operations pop-up that is due, at most one in a run: the first of the service's list
// that was not shown today, while the day's allowance lasts, and never at the very first start.
// UI thread only.
class CPopupScheduler : public ui::IUIMessageFilter {
 public:
  // The pop-up covers `main_window` and is owned by `owner`.
  CPopupScheduler(ui::Window& main_window, HWND owner, std::function<void(HWND popup)> on_shown);

  // Once the service's configuration was requested.
  void Start();

 private:
  std::optional<LRESULT> FilterMessage(const ui::Message& message) override;

  void OnPopupList(const api::Reply<std::vector<channel::PopupWindowItemStruct>>& list);
  void PrepareVariants(const WString& picture);
  void Show();
  void PlacePopup() const;

  ui::Window& main_window_;
  const HWND owner_;
  const std::function<void(HWND)> on_shown_;
  bool started_ = false;
  channel::PopupWindowItemStruct item_;
  CPosterRequest picture_request_;
  nbase::WeakPtr<CMainPopupWindow> popup_;
  CancelableClient requests_;
};
