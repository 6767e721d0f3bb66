#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "platform/base/weak_callback.h"

class CPosterLoader;

// Who is signed in: the main window's login interface, registered while it lives. It changes only
// on the UI thread.
class CSignInState : public CLoginInterface, public virtual nbase::SupportWeakCallback {
 public:
  // `main_window` outlives this object.
  explicit CSignInState(CModalParentWindow& main_window);

  // Tries the login of the last run, if there is one. Call it once the service is reachable.
  void RestoreLogin();

  bool IsLogin() const override { return !GetToken().empty(); }
  std::string GetToken() const override;
  bool IsVip() const override { return GetUserInfo().vipInfo.valid; }
  login::PersonalInfo GetUserInfo() const override;
  login::SavedUserInfo GetSavedUserInfo() const override { return saved_user_; }
  WString GetHeadImagePath() const override { return HeadImagePath(u".header.jpg"); }
  WString GetSquareHeadImagePath() const override { return HeadImagePath(u".header_s.jpg"); }
  void RefreshUserInfo() override;
  void ShowLoginWindow(HWND parent, CModalParentWindow* modal_parent, bool center_on_main) override;
  void Logout() override;

 private:
  void OnLoginWindowDone(const login::LoginInfo& info);
  void RequestUserInfo(const std::string& token, int retries);
  void OnUserInfoResponse(const std::string& token, int retries, const std::string& body);
  void OnUserInfo(const std::string& token, login::PersonalInfo user);
  void FetchHeadImage();
  void OnHeadImageFetched(const WString& path, const WString& square_path, bool ok);
  void OnLogoutResponse(const std::string& token, const std::string& body);
  void ForgetUser();
  void SetUser(std::string token, login::PersonalInfo user);
  WString HeadImagePath(WStringView suffix) const;

  CModalParentWindow& main_window_;
  HWND login_window_ = nullptr;
  const std::shared_ptr<CPosterLoader> pictures_;

  const login::SavedUserInfo saved_user_;
  // The token in use or being tried. Answers about any other are dropped.
  std::string wanted_token_;

  mutable std::mutex user_mutex_;
  std::string token_;
  login::PersonalInfo user_;

  CInterfaceRegistration registration_;
  CancelableClient requests_;
};
