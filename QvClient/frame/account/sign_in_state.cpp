#include "QvClient/frame/account/sign_in_state.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/frame/account/login_window.h"
#include "QvClient/frame/account/user_file.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/ui/catalogue/poster_loader.h"
#include "platform/base/thread.h"
#include "platform/os/picture.h"
#include "utility/file_system.h"
#include "utility/string.h"

namespace {

using nbase::ThreadManager;
using utility::fs::FileSystem;
using utility::string::ws2s;

// Any other failure says nothing about the token.
constexpr std::string_view kTokenRefusedCode = "1001";

// A login is not complete without the user's record, so one lost answer must not undo it.
constexpr int kLoginRetries = 3;
constexpr nbase::Milliseconds kRetryDelay{2000};

void AnnounceUserUpdated() {
  CAccountModel::GetInstance().AnnounceHeadImage();
  CEventHub::GetInstance().Notify(AppEvent::kHeadImageReady);
}

// A pop-up is drawn in its owner's surface, which therefore has to be on screen.
ui::Window& ChooseLoginOwner(HWND wanted, CMainInterface& main) {
  ui::Window* owner = ui::Window::FromHandle(wanted);
  if (owner && owner->GetSurface().IsOnScreen()) return *owner;

  const HWND cover = main.GetObscureCoverHwnd();
  owner = ui::Window::FromHandle(ui::IsWindowVisible(cover) ? cover : main.GetHwnd());
  if (!owner->IsOnScreen()) main.ShowAndActivate();
  return *owner;
}

}  // namespace

std::unique_ptr<CSignIn> MakeSignIn(CModalParentWindow& main_window) {
  return std::make_unique<CSignInState>(main_window);
}

CSignInState::CSignInState(CModalParentWindow& main_window)
    : main_window_(main_window),
      pictures_(CPosterLoader::GetShared()),
      saved_user_(user_file::Load()),
      wanted_token_(saved_user_.token) {
  // Settled once the service has answered RestoreLogin.
  if (!wanted_token_.empty()) AccountModel().SetRestoring(true);
  registration_.Register<CLoginInterface>(this);
  CEventHub::GetInstance().Subscribe(AppEvent::kLoginWindowDone,
                                     nbase::Bind(&CSignInState::OnLoginWindowDone, this));
}

// The windows that showed the account are going too.
CSignInState::~CSignInState() {
  AccountModel().Reset();
  CFavoritesModel::GetInstance().Forget();
}

void CSignInState::RestoreLogin() {
  if (!wanted_token_.empty() && !IsLogin()) RequestUserInfo(wanted_token_, kLoginRetries);
}

void CSignInState::RefreshUserInfo() {
  if (IsLogin()) RequestUserInfo(GetToken(), 0);
}

void CSignInState::ShowLoginWindow(HWND parent, CModalParentWindow* modal_parent,
                                   bool center_on_main) {
  CMainInterface* main = CInterfaceComponent::GetMainInterface();
  if (!main) return;
  if (IsLogin()) {
    RefreshUserInfo();
    return main->ShowChannelPage(kPagePersonalCenter);
  }

  ui::DestroyWindow(login_window_);
  const ui::Window& owner = ChooseLoginOwner(parent, *main);
  auto* window =
      ui::Window::Create(std::make_unique<CLoginWindow>(),
                         {ui::WindowKind::kPopup, owner.GetHWND(), EditionName(u"LoginWindow")});
  if (!window) {
    LOG(ERROR) << "CMainFrame::ShowLoginWindow login window create failed.";
    return;
  }
  login_window_ = window->GetHWND();
  // It cannot leave the player or the web window: aimed at the main window, it would stick to an
  // edge of theirs.
  if (center_on_main && owner.GetSurface().GetHWND() == main->GetHwnd()) {
    utility::window::CenterWindow(main->GetHwnd(), login_window_);
  } else {
    window->CenterWindow();
  }
  window->ShowModal(modal_parent ? modal_parent : &main_window_);
}

void CSignInState::Logout() {
  LOG(INFO) << "CMainFrame::Logout logout called.";
  if (!IsLogin()) return;
  // At once, so that an exit before the answer leaves nobody signed in.
  user_file::Delete();
  AccountModel().AnnounceSigningOut();
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestLogout(
      GetToken(),
      CDataCenter::Parsed(json_util::ReadAck,
                          std::bind_front(&CSignInState::OnLogoutResponse, this, GetToken()))));
}

void CSignInState::OnLoginWindowDone(const login::LoginInfo& info) {
  wanted_token_ = info.token;
  login_from_window_ = true;
  RequestUserInfo(info.token, kLoginRetries);
}

void CSignInState::RequestUserInfo(const std::string& token, int retries) {
  if (token != wanted_token_) return;
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestUserInfo(
      token, CDataCenter::Parsed(
                 login::login_parser::ReadPersonalInfo,
                 std::bind_front(&CSignInState::OnUserInfoResponse, this, token, retries))));
}

void CSignInState::OnUserInfoResponse(const std::string& token, int retries,
                                      const api::Reply<login::PersonalInfo>& reply) {
  if (token != wanted_token_) return;
  if (const login::PersonalInfo* user = reply.record()) return OnUserInfo(token, *user);

  const api::Refusal* refusal = reply.refusal();
  if (refusal && refusal->code == kTokenRefusedCode) {
    ForgetUser(refusal->msg);
  } else if (retries > 0) {
    ThreadManager::PostDelayedTask(
        kThreadUi, nbase::Bind(&CSignInState::RequestUserInfo, this, token, retries - 1),
        kRetryDelay);
  } else {
    // A saved login outlasts a network failure, though it is not in use in this run; a new one
    // that never had its user is not kept.
    AccountModel().SetRestoring(false);
    if (login_from_window_) {
      wanted_token_ = GetToken();
      ReportLogin(false, refusal ? refusal->msg : std::string());
    }
  }
}

void CSignInState::OnUserInfo(const std::string& token, login::PersonalInfo user) {
  const bool is_new_login = token != GetToken();
  const login::SavedUserInfo to_save{static_cast<std::uint64_t>(user.id), token};
  AccountModel().SetAccount({token, std::move(user)});
  bool saved = true;
  if (is_new_login) {
    saved = user_file::Save(to_save);
    LOG_IF(ERROR, !saved) << "CSignInState::OnUserInfo the login could not be saved.";
    analytics::ReportLoginSuccess();
    CEventHub::GetInstance().Notify(AppEvent::kLoginSucceed);
  }
  if (std::exchange(login_from_window_, false)) {
    ReportLogin(true, saved ? std::string() : std::string("unsaved"));
  }
  FetchHeadImage();
}

// Ends in the event even without a picture: it is how windows learn of a changed membership.
void CSignInState::FetchHeadImage() {
  const WString path = GetHeadImagePath();
  if (path.empty() || FileSystem::path_file_exists(path)) return AnnounceUserUpdated();
  pictures_->Fetch(
      GetUserInfo().headImgUrl, path,
      nbase::Bind(&CSignInState::OnHeadImageFetched, this, path, GetSquareHeadImagePath()));
}

void CSignInState::OnHeadImageFetched(const WString& path, const WString& square_path, bool ok) {
  if (!ok) return AnnounceUserUpdated();
  ThreadManager::PostTask(kThreadFile,
                          [path, square_path, done = ToWeakCallback(&AnnounceUserUpdated)] {
                            os::CropPictureToSquare(ws2s(path), ws2s(square_path));
                            ThreadManager::PostTask(kThreadUi, done);
                          });
}

// The user asked to be signed out here, so that happens whatever the service answers.
void CSignInState::OnLogoutResponse(const std::string& token, const api::Reply<api::Ack>& reply) {
  reply.Match([](api::Ack) { LOG(INFO) << "CSignInState::OnLogoutResponse done."; },
              [](const api::Refusal& refusal) {
                LOG(INFO) << "CSignInState::OnLogoutResponse " << json_util::Quote(refusal.code)
                          << " " << json_util::Quote(refusal.msg);
              },
              [] { LOG(INFO) << "CSignInState::OnLogoutResponse failed."; });
  if (token == wanted_token_) ForgetUser();
}

void CSignInState::ForgetUser(const std::string& reason) {
  const bool was_signed_in = IsLogin();
  user_file::Delete();
  wanted_token_.clear();
  AccountModel().SignOut();
  if (was_signed_in) CEventHub::GetInstance().Notify(AppEvent::kLogout);
  if (std::exchange(login_from_window_, false)) ReportLogin(false, reason);
}

void CSignInState::ReportLogin(bool signed_in, const std::string& reason) {
  login_from_window_ = false;
  auto* window = dynamic_cast<CLoginWindow*>(ui::Window::FromHandle(login_window_));
  if (!window) return;
  if (signed_in) {
    window->OnSignedIn(/*kept=*/reason.empty());
  } else {
    window->OnSignInFailed(reason);
  }
}
