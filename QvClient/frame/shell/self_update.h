#pragma once

#include <functional>
#include <optional>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/installer/update_package.h"
#include "platform/base/weak_callback.h"

class CMainInterface;

// The check for a new version that follows start-up: asks the service, fetches the package in the
// background and offers it once no other dialog is in the way. UI thread only.
class CSelfUpdate : public nbase::SupportWeakCallback {
 public:
  // Schedules the check. Nothing is offered over a web page, where the user may be paying.
  CSelfUpdate(CMainInterface& main, std::function<bool()> is_web_window_visible);

  // Brings up an offer that waited for the main window's cover to go.
  void OnCoverHidden();

 private:
  void Check();
  void OnUpdateInfoResponse(const api::Reply<update::UpdateInfo>& reply);
  void OnPackageFetched(std::optional<installer::UpdatePackage> package);
  void ShowUpateWindow(const installer::UpdatePackage& package);
  void RunUpdateWindow(const WString& path);

  CMainInterface& main_;
  const std::function<bool()> is_web_window_visible_;
  WString notice_;
  bool force_ = false;
  std::optional<installer::UpdatePackage> deferred_;
  CancelableClient requests_;
};
