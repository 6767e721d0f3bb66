#pragma once

#include <optional>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/installer/update_package.h"
#include "platform/base/weak_callback.h"
#include "platform/kit/message.h"

namespace ui {
class Button;
}

// The settings' update button: asks for the newest version, offers it, downloads the package with
// resume and starts it, and then the client exits. The button shows the state throughout. A
// download goes on while the settings are hidden, and stops, to be resumed, when they are
// destroyed. UI thread only.
class CManualUpdate : public nbase::SupportWeakCallback {
 public:
  // `button` and the window `owner` of the dialogs outlive this object.
  CManualUpdate(ui::Button& button, HWND owner);

  void OnClick();
  // Enables the button and shows the running version on it.
  void ResetButton();

 private:
  void OnVersionAnswer(const api::Reply<update::ManualUpdateInfo>& reply);
  void ShowLatestVersionBox();
  void ShowFailedCheckBox();
  void OnPackage(std::optional<installer::UpdatePackage> package);

  ui::Button& button_;
  const HWND owner_;
  CancelableClient check_;
};
