#pragma once

#include <memory>
#include <string>

#include "QvClient/data/http/cancelable_client.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/account_windows.h"
#include "QvClient/model/account_model.h"
#include "platform/base/weak_callback.h"

class CPosterLoader;

// Signs users in and out, and keeps CAccountModel up to date: the main window's login interface,
// registered while it lives. UI thread only, but for the reads of the interface.
class CSignInState : public CSignIn, public virtual nbase::SupportWeakCallback {
 public:
  // `main_window` outlives this object.
  explicit CSignInState(CModalParentWindow& main_window);
  ~CSignInState() override;

  void RestoreLogin() override;

  bool IsLogin() const override { return AccountModel().IsSignedIn(); }
  std::string GetToken() const override { return AccountModel().GetToken(); }
  bool IsVip() const override { return AccountModel().IsVip(); }
  login::PersonalInfo GetUserInfo() const override { return AccountModel().GetUser(); }
  login::SavedUserInfo GetSavedUserInfo() const override { return saved_user_; }
  WString GetHeadImagePath() const override { return AccountModel().GetHeadImagePath(); }
  WString GetSquareHeadImagePath() const override {
    return AccountModel().GetSquareHeadImagePath();
  }
  void RefreshUserInfo() override;
  void ShowLoginWindow(HWND parent, CModalParentWindow* modal_parent, bool center_on_main) override;
  void Logout() override;

 private:
  static CAccountModel& AccountModel() { return CAccountModel::GetInstance(); }

  void OnLoginWindowDone(const login::LoginInfo& info);
  void RequestUserInfo(const std::string& token, int retries);
  void OnUserInfoResponse(const std::string& token, int retries,
                          const api::Reply<login::PersonalInfo>& reply);
  void OnUserInfo(const std::string& token, login::PersonalInfo user);
  void FetchHeadImage();
  void OnHeadImageFetched(const WString& path, const WString& square_path, bool ok);
  void OnLogoutResponse(const std::string& token, const api::Reply<api::Ack>& reply);
  // `reason` is the service's word, for the login window that waits.
  void ForgetUser(const std::string& reason = {});
  // Tells the login window, if it is still there, how its login ended: for a sign-in, `reason` is
  // not empty when it could not be kept for the next start.
  void ReportLogin(bool signed_in, const std::string& reason = {});

  CModalParentWindow& main_window_;
  HWND login_window_ = nullptr;
  const std::shared_ptr<CPosterLoader> pictures_;

  const login::SavedUserInfo saved_user_;
  // The token in use or being tried. Answers about any other are dropped.
  std::string wanted_token_;
  // The token being tried came from the login window, which waits to hear the outcome.
  bool login_from_window_ = false;

  CInterfaceRegistration registration_;
  CancelableClient requests_;
};
