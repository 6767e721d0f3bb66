#pragma once

#include <map>
#include <string>

#include "QvClient/frame/main/settings/profile_update.h"
#include "QvClient/frame/shell/client_window_base.h"

namespace ui {
class Button;
}

// Changes the user's head picture: the chosen file is copied into the user folder, shown and
// uploaded at once; confirming tells the service the uploaded file's key. The settings window
// keeps one and only hides it, so an upload goes on meanwhile. UI thread only.
class CResetUserInfoWindow : public CQvClientWindowBase {
 public:
  std::string GetWindowClassName() const override;
  // Shows the user's current picture, and waits for a new choice.
  void OnBeforeShow() override;

 private:
  enum class UploadState { kRunning = 0, kUploaded = 2, kFailed = 3 };
  struct Upload {
    UploadState state = UploadState::kRunning;
    std::string key;
  };

  std::string GetSkinFolder() const override { return "login"; }
  std::string GetSkinFile() const override { return "ResetHeadImg.xml"; }
  void InitWindow() override;

  void OnCloseClicked();
  void OnUploadNewHeadImgClicked();
  void OnConfirmNewHeadImgClicked();

  bool ShowHeadImagePreview(const WString& path);
  // The copy of `chosen` in the user folder, or `chosen` itself when it could not be copied.
  static WString CopyToUserFolder(const WString& chosen);
  bool StartUpload(const WString& path);
  void OnUploadResult(const WString& path, const std::string& key);
  void OnUpdateUserInfoResponse(const WString& path, const profile::UpdateAnswer& answer);

  ui::Button* upload_ = nullptr;
  ui::Button* confirm_ = nullptr;
  ui::Button* previews_[3] = {};
  // The file shown, which confirming sets as the head picture.
  WString chosen_;
  // By the full path of each file chosen.
  std::map<WString, Upload> uploads_;
};
