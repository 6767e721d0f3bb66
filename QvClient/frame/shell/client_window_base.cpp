#include "QvClient/frame/shell/client_window_base.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/window_messages.h"
#include "platform/kit/label.h"

namespace {

constexpr char kSidebarTip[] = "sidebar_tip";
constexpr WPARAM TIMER_ID_HIDE_SIDEBAR_TIP = 9999;
constexpr std::chrono::milliseconds kSidebarTipTime{2000};

}  // namespace

std::string CQvClientWindowBase::GetWindowClassName() const {
  return EditionName("WindowBaseClass");
}

void CQvClientWindowBase::ShowSidebarTip(const WString& text, NoticeKind kind) {
  auto* tip = Find<ui::Label>(kSidebarTip);
  if (!tip) return;
  tip->SetAttribute("class", GetNoticeLook(kind).label_class);
  tip->SetText(text);
  tip->SetVisible(true);
  SetTimer(TIMER_ID_HIDE_SIDEBAR_TIP, kSidebarTipTime);
}

LRESULT CQvClientWindowBase::HandleMessage(const ui::Message& message) {
  if (message.id == WM_TIMER && message.wparam == TIMER_ID_HIDE_SIDEBAR_TIP) {
    KillTimer(TIMER_ID_HIDE_SIDEBAR_TIP);
    if (auto* tip = Find(kSidebarTip)) tip->SetVisible(false);
    return 0;
  }
  if (message.id == UWM_HIDE_OBSCURE_COVER) {
    cover_.Hide();
    return 0;
  }
  if (message.id == WM_SIZE) OnLayoutWidth(message.GetSize().width, false);
  return WindowImplBase::HandleMessage(message);
}

void CQvClientWindowBase::RequestParentHideCover() const {
  ui::PostMessage(GetParent(), UWM_HIDE_OBSCURE_COVER);
}

void CQvClientWindowBase::NotifyParent(WPARAM code, std::any datum) const {
  ui::PostMessage(GetParent(),
                  {.id = UWM_NOTIFY_PARENT, .wparam = code, .payload = std::move(datum)});
}
