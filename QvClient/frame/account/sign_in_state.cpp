#include "QvClient/frame/account/sign_in_state.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "utility/encrypt.h"
#include "utility/file_system.h"
#include "utility/string.h"

CSignInState::CSignInState() {
  registration_.Register<CLoginInterface>(this);
  CEventHub::GetInstance().Subscribe(AppEvent::kLoginWindowDone,
                                     nbase::Bind(&CSignInState::OnLoginWindowDone, this));
}

std::string CSignInState::GetToken() const {
  std::lock_guard lock(user_mutex_);
  return token_;
}

login::PersonalInfo CSignInState::GetUserInfo() const {
  std::lock_guard lock(user_mutex_);
  return user_;
}

void CSignInState::RefreshUserInfo() {
  if (IsLogin()) RequestUserInfo(GetToken());
}

void CSignInState::ShowLoginWindow(HWND, CModalParentWindow*, bool) {
  if (!IsLogin()) {
    LOG(WARNING) << "CSignInState::ShowLoginWindow the login window is not available.";
    return;
  }
  RefreshUserInfo();
  if (auto* main = CInterfaceComponent::GetMainInterface()) {
    main->ShowChannelPage(kPagePersonalCenter);
  }
}

void CSignInState::Logout() {
  LOG(INFO) << "CMainFrame::Logout logout called.";
  if (!IsLogin()) return;
  CDataCenter::GetInstance().RequestLogout(
      GetToken(), nbase::Bind(&CSignInState::OnLogoutResponse, this, GetToken()));
}

void CSignInState::OnLoginWindowDone(const login::LoginInfo& info) {
  wanted_token_ = info.token;
  RequestUserInfo(info.token);
}

void CSignInState::RequestUserInfo(const std::string& token) {
  CDataCenter::GetInstance().RequestUserInfo(
      token, nbase::Bind(&CSignInState::OnUserInfoResponse, this, token));
}

void CSignInState::OnUserInfoResponse(const std::string& token, const std::string& body) {
  login::PersonalInfo user = login::login_parser::ParsePersonalInfo(body);
  if (token != wanted_token_ || user.id == 0) return;
  const bool is_new_login = token != GetToken();
  SetUser(token, std::move(user));
  if (!is_new_login) return;
  analytics::ReportLoginSuccess();
  CEventHub::GetInstance().Notify(AppEvent::kLoginSucceed);
}

// The user asked to be signed out here, so that happens whatever the service answers.
void CSignInState::OnLogoutResponse(const std::string& token, const std::string& body) {
  LOG(INFO) << "CSignInState::OnLogoutResponse " << body;
  if (token != wanted_token_) return;
  wanted_token_.clear();
  SetUser({}, {});
  CEventHub::GetInstance().Notify(AppEvent::kLogout);
}

void CSignInState::SetUser(std::string token, login::PersonalInfo user) {
  std::lock_guard lock(user_mutex_);
  token_ = std::move(token);
  user_ = std::move(user);
}

WString CSignInState::HeadImagePath(WStringView suffix) const {
  const login::PersonalInfo user = GetUserInfo();
  if (user.headImgUrl.empty()) return {};
  const std::string stem =
      "qvclient" + std::to_string(user.id) + utility::encrypt::md5::GetMD5(user.headImgUrl);
  return utility::fs::FileSystem::get_user_cache_dir() + utility::string::s2ws(stem).append(suffix);
}
