#pragma once

#include <cstdint>
#include <memory>

#include "QvClient/frame/main/settings/profile_update.h"
#include "QvClient/frame/shell/client_window_base.h"

class CManualUpdate;
class CResetUserInfoWindow;
namespace login {
struct PersonalInfo;
}
namespace ui {
class Box;
class Button;
class CheckBox;
class RichEdit;
}  // namespace ui

// The client's settings: the user's nick name and head picture, the download folder, the caches,
// starting at login, the privacy and feedback pages, signing out and the update. The main window
// keeps one over its cover and only hides it. UI thread only.
//
// It follows the account and the settings, so what another window changes shows here at once.
class CSettingsWindow : public CQvClientWindowBase {
 public:
  CSettingsWindow();
  ~CSettingsWindow() override;

  std::string GetWindowClassName() const override { return "SettingsWindow"; }
  // Measures the caches again, and shows the current folder and user.
  void OnBeforeShow() override;

 private:
  std::string GetSkinFile() const override { return "MainSettingsUI.xml"; }
  void InitWindow() override;
  LRESULT HandleMessage(const ui::Message& message) override;

  void OnCloseClick();
  void OnPrivacyClick();
  void OnAutoStartSelected();
  void OnAutoStartUnselected();
  void OnDownloadPathClick();
  void OnClearCacheClick();
  void OnHeadImageClick();
  void OnEditNickNameClick();
  void OnCancelNickNameClick();
  void OnNickNameTextChange();
  void OnSaveNickNameClick();
  void OnUpdateUserInfoResponse(const WString& sent, const profile::UpdateAnswer& answer);
  void OnLogoutClick();

  void ShowUserInfo(const login::PersonalInfo& user);
  void ShowAccount();
  void ShowDownloadFolder();
  // Measured on a worker, so that the window is drawn and answers meanwhile.
  void RefreshCacheSize();
  // After a clearing, an empty cache reads "0M >".
  void OnCacheMeasured(int measurement, std::int64_t bytes, bool cleared);
  void SetHeadImage(const WString& path);
  void ShowNickNameEditor(bool editing);

  // All of these are found by InitWindow, or none is kept.
  ui::Button* update_ = nullptr;
  ui::Button* cache_ = nullptr;
  ui::Button* download_path_ = nullptr;
  ui::Button* head_image_ = nullptr;
  ui::Button* change_head_image_ = nullptr;
  ui::Button* nick_name_ = nullptr;
  ui::Button* change_nick_name_ = nullptr;
  ui::Box* nick_name_box_ = nullptr;
  ui::Box* nick_name_edit_box_ = nullptr;
  ui::RichEdit* nick_name_edit_ = nullptr;
  ui::Button* cancel_nick_name_ = nullptr;
  ui::Button* save_nick_name_ = nullptr;
  ui::Button* logout_ = nullptr;
  ui::CheckBox* auto_run_ = nullptr;

  std::unique_ptr<CManualUpdate> update_flow_;
  // Created on first use and kept.
  nbase::WeakPtr<CResetUserInfoWindow> head_image_window_;
  // Counts the measurements, so that an earlier one's answer gives way to the next.
  int cache_measurement_ = 0;
  CancelableClient nick_name_request_;
};
