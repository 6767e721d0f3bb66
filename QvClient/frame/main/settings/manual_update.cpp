/*
 * Takes an update from the click to the start of the package as a chain of callbacks: OnClick asks
 * the service, OnVersionAnswer checks the offer and has the user confirm it, and OnPackage starts
 * what was downloaded. The button is disabled at the click and enabled again where the chain ends.
 * The dialogs return only once answered, and this object may be gone by then, so a weak pointer is
 * tested before any member is used.
 */
#include "QvClient/frame/main/settings/manual_update.h"

#include <glog/logging.h>

#include "QvClient/data/http/data_center.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/update/update_info.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/button.h"
#include "utility/version.h"

CManualUpdate::CManualUpdate(ui::Button& button, HWND owner) : button_(button), owner_(owner) {
  ResetButton();
}

void CManualUpdate::ResetButton() {
  button_.SetEnabled(true);
  button_.SetText(nbase::Utf8ToWide(utility::client::GetClientVersion().ToString()) + u" >");
}

void CManualUpdate::OnClick() {
  button_.SetEnabled(false);
  // ResetButton is public and may have enabled the button while a check was still pending; the
  // older answer must not open a second dialog.
  check_.CancelTaskTokens();
  check_.AddTaskToken(CDataCenter::GetInstance().RequestManualUpdateInfo(
      GetLoginToken(),
      CDataCenter::Parsed(update::parser::ReadManualUpdateInfo,
                          std::bind_front(&CManualUpdate::OnVersionAnswer, this))));
}

void CManualUpdate::OnVersionAnswer(const api::Reply<update::ManualUpdateInfo>& reply) {
  // A check that failed, or was refused, says nothing about the version installed.
  const update::ManualUpdateInfo* read = reply.record();
  if (!read) {
    LOG(ERROR) << "CManualUpdate::OnVersionAnswer get " << (reply.IsFailed() ? "empty" : "wrong")
               << " json.";
    return ShowFailedCheckBox();
  }
  const update::ManualUpdateInfo& offer = *read;
  // Asked before the version is read, so an offer for another client counts as no update, whatever
  // its version text looks like.
  if (!installer::IsForThisClient(offer)) return ShowLatestVersionBox();
  // The version names the package's folder.
  if (!installer::IsFullVersionText(offer.clientVersion)) {
    LOG(ERROR) << "CManualUpdate::OnVersionAnswer refused version "
               << json_util::Quote(offer.clientVersion);
    return ShowFailedCheckBox();
  }
  if (!installer::IsNewerVersion(offer)) return ShowLatestVersionBox();

  const nbase::WeakPtr<CManualUpdate> self = this;
  const bool accepted = CMessageBoxWindow::Confirm(owner_, u"检查到最新版本，确定更新吗？");
  if (!self) return;
  if (!accepted) return ResetButton();
  installer::FetchUpdatePackage(offer, installer::UpdateKind::kManual,
                                nbase::Bind(&CManualUpdate::OnPackage, this));
  // Still disabled since the click; OnPackage enables it again.
  button_.SetText(u"下载中...");
}

void CManualUpdate::ShowLatestVersionBox() {
  const nbase::WeakPtr<CManualUpdate> self = this;
  CMessageBoxWindow::Notice(owner_, u"已是最新版本！", u"确定");
  if (self) ResetButton();
}

void CManualUpdate::ShowFailedCheckBox() {
  const nbase::WeakPtr<CManualUpdate> self = this;
  CMessageBoxWindow::Notice(owner_, u"请稍后重试", u"确定");
  if (self) ResetButton();
}

void CManualUpdate::OnPackage(std::optional<installer::UpdatePackage> package) {
  if (package) {
    // Done before the start, so that the user can click again if the package does not start.
    ResetButton();
    // Checked once more against the hash with which it was accepted.
    if (!installer::StartUpdatePackage(package->path)) {
      LOG(ERROR) << "CManualUpdate::OnPackage the update package did not start.";
      return;
    }
    if (CMainInterface* main = CInterfaceComponent::GetMainInterface()) main->Exit();
    return;
  }
  LOG(ERROR) << "CManualUpdate::OnPackage download update package failed.";
  // ResetButton would put the version over the failure text. The next click begins again with a
  // new check.
  button_.SetEnabled(true);
  button_.SetText(u"下载失败，请重试 >");
}
