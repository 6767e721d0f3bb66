#include "QvClient/frame/account/succeed_tip_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/shell/notice.h"
#include "platform/kit/label.h"

namespace {

constexpr WPARAM kTimerClose = 1;
constexpr std::chrono::milliseconds kShowTime{2000};

}  // namespace

void CSucceedTipWindow::ShowOver(HWND owner, WString text, NoticeKind kind) {
  const auto* tip = Create(std::make_unique<CSucceedTipWindow>(std::move(text), kind),
                           {.kind = ui::WindowKind::kPopup,
                            .parent = owner,
                            .title = EditionName(u"MsgBoxWindow"),
                            .focus_on_click = false});
  if (tip) utility::window::CenterShowWindow(tip->GetHWND());
}

void ShowNotice(HWND owner, WString text, NoticeKind kind) {
  CSucceedTipWindow::ShowOver(owner, std::move(text), kind);
}

std::string CSucceedTipWindow::GetWindowClassName() const {
  return EditionName("LoginSucceedTipUI");
}

void CSucceedTipWindow::InitWindow() {
  if (auto* box = Find("notice_box")) box->SetAttribute("class", GetNoticeLook(kind_).popup_class);
  if (auto* label = Find<ui::Label>("tip_text")) label->SetText(text_);
}

LRESULT CSucceedTipWindow::HandleMessage(const ui::Message& message) {
  if (message.id == WM_SHOWWINDOW) {
    message.wparam ? SetTimer(kTimerClose, kShowTime) : KillTimer(kTimerClose);
  }
  return WindowImplBase::HandleMessage(message);
}
