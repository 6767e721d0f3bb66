#pragma once

#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/installer/uninstall_info.h"
#include "platform/base/weak_callback.h"

namespace installer {

// Keeps the files that the uninstaller reads up to date with who is signed in, and claims the gift
// with which the uninstaller tries to keep the user. UI thread only.
class CUninstallFollowUp : public nbase::SupportWeakCallback {
 public:
  // Writes the files. Needs the main and login interfaces.
  CUninstallFollowUp();

  // The user took the uninstaller's offer. Only the first call of a run counts.
  void OnUninstallerRequest();

  // Takes up the request of an uninstaller that has started this run. Call it after a saved login
  // has been sent for checking.
  void OnServiceFound();

 private:
  enum class Gift { kNotAsked, kAwaitingLogin, kRequested };

  void OnLogin();
  void RequestGift();
  void OnUninstallerCancelVIPResponse(const api::Reply<UninstallCancelResult>& reply);

  Gift gift_ = Gift::kNotAsked;
  CancelableClient requests_;
};

}  // namespace installer
