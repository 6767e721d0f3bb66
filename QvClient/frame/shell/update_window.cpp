#include "QvClient/frame/shell/update_window.h"

#include <glog/logging.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/message_box.h"
#include "QvClient/installer/update_package.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/button.h"

namespace {

constexpr int kPutOff = 0;
constexpr int kAccepted = 1;

// The window comes up unasked: a Return meant for the search box must not end the client.
constexpr WPARAM kTimerJustShown = 1;
constexpr std::chrono::milliseconds kJustShown{1000};

constexpr char16_t kNotStarted[] = u"更新未能启动，请稍后重试";

}  // namespace

CUpdateWindow::CUpdateWindow(WString package_path, WString notice, bool force)
    : package_path_(std::move(package_path)), notice_(std::move(notice)), force_(force) {}

std::string CUpdateWindow::GetWindowClassName() const {
  return EditionName("UpdateUI");
}

void CUpdateWindow::InitWindow() {
  ui::Label* reason = nullptr;
  ui::Button* update = nullptr;
  ui::Button* cancel = nullptr;
  ui::Control* gap = nullptr;
  if (!Require("update_reason", reason) || !Require("update", update) ||
      !Require("cancel_update", cancel) || !Require("btn_gap", gap)) {
    return;
  }
  if (!notice_.empty()) reason->SetText(notice_);
  cancel->SetVisible(!force_);
  gap->SetVisible(!force_);
  update->AttachClick(nbase::Bind(&CUpdateWindow::OnUpdateClick, this));
  cancel->AttachClick(nbase::Bind(&CUpdateWindow::Finish, this, kPutOff));
  SetTimer(kTimerJustShown, kJustShown);
}

void CUpdateWindow::OnReturnKey() {
  if (!HasTimer(kTimerJustShown)) OnUpdateClick();
}

void CUpdateWindow::OnEscapeKey() {
  if (!force_) Finish(kPutOff);
}

void CUpdateWindow::OnUpdateClick() {
  if (installer::StartUpdatePackage(package_path_)) {
    Finish(kAccepted);
    if (auto* main = CInterfaceComponent::GetMainInterface()) main->Exit();
    return;
  }
  // The client carries on with the old version, so the user must not wait for the new one. A
  // package that still holds is offered again at the next start; a changed one is fetched anew.
  LOG(ERROR) << "CUpdateWindow::OnUpdateClick the update package did not start.";
  const nbase::WeakPtr<CUpdateWindow> self(this);
  CMessageBoxWindow::Notice(GetHWND(), kNotStarted);
  if (self) Finish(kPutOff);
}
