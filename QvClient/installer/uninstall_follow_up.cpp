/*
 * Writes the uninstaller's JSON files into the application data folder at construction and at each
 * login, and rewrites the user's file at logout. It also takes the gift request through the states
 * of gift_: the request goes out at once for a signed-in user, or else waits for the login event.
 * The answer ends in the activity window. The texts are built on the calling thread, and the
 * pingback thread only saves them.
 */
#include "QvClient/installer/uninstall_follow_up.h"

#include <glog/logging.h>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/data_center.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/installer/uninstall_info.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/event_hub.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/base/thread.h"
#include "utility/file_system.h"

namespace installer {
namespace {

// The text is finished before the task is posted and the lambda copies both arguments, so a later
// login or logout cannot alter a write that is still queued.
void WriteFile(const WString& name, const std::string& text) {
  using utility::fs::FileSystem;
  nbase::ThreadManager::PostTask(kThreadPingback, [=] {
    FileSystem::save_local_string_file(FileSystem::get_appdata_dir() + name, text);
  });
}

void WriteUserFile() {
  WriteFile(u"UnInstallU.json", SerializeUninstallInfo(UninstallOperation::kUninstall));
}

void WriteAllFiles() {
  WriteFile(u"UnInstallReason.json", analytics::BuildUninstallReasonTemplate());
  WriteFile(u"UnInstallPingback.json", analytics::BuildUninstallPingbackTemplate());
  WriteUserFile();
}

}  // namespace

CUninstallFollowUp::CUninstallFollowUp() {
  CEventHub& hub = CEventHub::GetInstance();
  hub.Subscribe(AppEvent::kLoginSucceed, nbase::Bind(&CUninstallFollowUp::OnLogin, this));
  hub.Subscribe(AppEvent::kLogout, ToWeakCallback(&WriteUserFile));
  WriteAllFiles();
}

void CUninstallFollowUp::OnUninstallerRequest() {
  CMainInterface* main = CInterfaceComponent::GetMainInterface();
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // A missing interface leaves gift_ at kNotAsked, so a later call can still get through.
  if (gift_ != Gift::kNotAsked || !main || !login) return;
  main->ShowAndActivate();
  if (login->IsLogin()) return RequestGift();
  // Set before the window opens, so that the login it leads to finds the state for which OnLogin
  // looks.
  gift_ = Gift::kAwaitingLogin;
  login->ShowLoginWindow(nullptr, nullptr, true);
}

void CUninstallFollowUp::OnServiceFound() {
  if (CQvClientEnvManager::GetInstance().GetLaunchModeArg() != "uninstaller") return;
  // Queues behind the check of the saved login, whose user must not be asked to sign in.
  const auto request = nbase::Bind(&CUninstallFollowUp::OnUninstallerRequest, this);
  nbase::ThreadManager::PostTask(kThreadNet,
                                 [request] { nbase::ThreadManager::PostTask(kThreadUi, request); });
}

void CUninstallFollowUp::OnLogin() {
  WriteAllFiles();
  // RequestGift moves the state on, so further logins only rewrite the files.
  if (gift_ == Gift::kAwaitingLogin) RequestGift();
}

void CUninstallFollowUp::RequestGift() {
  // Nothing sets the state back, so a failed answer is not followed by a second request in this
  // run.
  gift_ = Gift::kRequested;
  requests_.AddTaskToken(CDataCenter::GetInstance().RequestUninstallCancel(
      GetLoginToken(), SerializeUninstallInfo(UninstallOperation::kCancel),
      CDataCenter::Parsed(
          ReadUninstallCancelVIPResponse,
          std::bind_front(&CUninstallFollowUp::OnUninstallerCancelVIPResponse, this))));
}

// Whatever the answer, the window shows: without a gift that was read, it offers none.
void CUninstallFollowUp::OnUninstallerCancelVIPResponse(
    const api::Reply<UninstallCancelResult>& reply) {
  const UninstallCancelResult* gift = reply.record();
  // The days count only together with the flag: true with 7 gives 7, while false with 7, true with
  // -1 and a reply without a record all give 0.
  const int days = gift && gift->flag && gift->days > 0 ? gift->days : 0;
  LOG_IF(ERROR, days == 0) << "CUninstallFollowUp::OnUninstallerCancelVIPResponse "
                           << (reply.IsFailed() ? "get empty json data." : "get no vip.");
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->ShowVipActivityWindow(days);
}

}  // namespace installer
