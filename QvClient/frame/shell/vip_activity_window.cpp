#include "QvClient/frame/shell/vip_activity_window.h"

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/kit/button.h"

namespace {

constexpr int kAcknowledged = 1;
constexpr std::size_t kFirstLineLength = 8;

}  // namespace

void CSearchVIPActivityWindow::ShowOver(CMainInterface& main,
                                        const search::VipActivityTipsStruct& tips) {
  if (tips.vipDay < 0) return;
  const HWND main_window = main.GetHwnd();
  main.ShowObscureCover();
  const HWND cover = main.GetObscureCoverHwnd();
  Run(std::make_unique<CSearchVIPActivityWindow>(tips), cover ? cover : main_window,
      u"SearchVIPActivityWindow");
  if (ui::IsWindow(main_window)) main.HideObscureCover();
}

void CSearchVIPActivityWindow::InitWindow() {
  ui::Box* awarded = nullptr;
  ui::Box* participated = nullptr;
  ui::Box* general = nullptr;
  ui::Label* days = nullptr;
  ui::Button* ok = nullptr;
  if (!Require("vip_awarded_box", awarded) || !Require("vip_participated_box", participated) ||
      !Require("vip_general_box", general) || !Require("vip_awarded_days", days) ||
      !Require("ok_btn", ok)) {
    return;
  }
  ok->AttachClick(nbase::Bind(&CSearchVIPActivityWindow::OnOkClick, this));
  awarded->SetVisible(tips_.tipsType == "SUCCESS");
  participated->SetVisible(tips_.tipsType == "RECEIVED");
  general->SetVisible(!awarded->IsVisible() && !participated->IsVisible());
  if (tips_.vipDay > 0) days->SetText(nbase::Utf8ToWide(std::to_string(tips_.vipDay)));
  ShowGeneralText();
}

void CSearchVIPActivityWindow::ShowGeneralText() {
  ui::Label* first = nullptr;
  ui::Label* second = nullptr;
  if (!Require("vip_general_tip_text", first) || !Require("vip_general_tip_text2", second)) return;
  const WString text = nbase::Utf8ToWide(tips_.activityTipsTitle);
  const WStringView head = nbase::CutText(text, kFirstLineLength);
  first->SetText(head);
  second->SetText(text.substr(head.size()));
  second->SetVisible(head.size() < text.size());
}

void CSearchVIPActivityWindow::OnOkClick() {
  if (auto* login = CInterfaceComponent::GetLoginInterface()) login->RefreshUserInfo();
  Finish(kAcknowledged);
}
