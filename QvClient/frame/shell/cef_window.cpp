#include "QvClient/frame/shell/cef_window.h"

#include <glog/logging.h>

#include <algorithm>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/http/api_request.h"
#include "QvClient/frame/shell/page_commands.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/main_interface.h"
#include "platform/web/cef_control.h"
#include "utility/net/url.h"
#include "utility/service_config.h"

namespace {

constexpr WPARAM TIMER_ID_CHECK_PAGE_STATUS = 1;
constexpr std::chrono::milliseconds kPageCheckDelay{1000};

std::string WithClientParams(std::string url) {
  auto& env = CQvClientEnvManager::GetInstance();
  utility::url::ParamMap params = api::ClientIdentity();
  if (env.GetChannelId() == "ravavarid") params["lencid"] = env.GetPartnerDeviceId();
  if (CInterfaceComponent::GetLoginInterface()) params["token"] = GetLoginToken();
  utility::url::UrlAppendParams(url, params);
  return url;
}

}  // namespace

void CEFWindow::Reopen(bool destroy_on_close) {
  destroy_on_close_ = destroy_on_close;
  closed_ = false;
  if (!page_) return;
  page_->LoadURL(full_url_);
  page_->SetFocus();
  // The first load also starts the browser, which is not the page's time.
  if (HasTimer(TIMER_ID_CHECK_PAGE_STATUS)) SetTimer(TIMER_ID_CHECK_PAGE_STATUS, kPageCheckDelay);
}

void CEFWindow::Close() {
  if (std::exchange(closed_, true)) return;
  if (page_) page_->LoadURL("about:blank");
  // The page may have changed the account, as a purchase does.
  if (auto* login = CInterfaceComponent::GetLoginInterface()) login->RefreshUserInfo();
  EndModal();
  if (destroy_on_close_) Window::Close();
  if (auto* main = CInterfaceComponent::GetMainInterface()) main->OnWebWindowHidden();
}

void CEFWindow::CallJSFunction(const std::string& name, const std::string& json) {
  if (page_) page_->CallJSFunction(name, json.empty() ? "{}" : json);
}

std::unique_ptr<ui::Control> CEFWindow::CreateControl(std::string_view element) {
  return element == "CefControl" ? std::make_unique<web::CefControl>() : nullptr;
}

void CEFWindow::InitWindow() {
  GetRoot()->Attach(ui::EventType::kBubbledClick, nbase::Bind(&CEFWindow::OnClick, this));
  if (!Require("cef_control", page_)) return;
  page_->RegisterFunction("postMessageToPC", nbase::Bind(&CEFWindow::OnPageCall, this));
  full_url_ = WithClientParams(page_url_);
  SetTimer(TIMER_ID_CHECK_PAGE_STATUS, kPageCheckDelay);
}

LRESULT CEFWindow::HandleMessage(const ui::Message& message) {
  // Closed by the desktop, the window must still give the main window back.
  if (message.id == WM_CLOSE && !closed_) {
    Close();
    return 0;
  }
  return CModalWindowImplBase::HandleMessage(message);
}

void CEFWindow::OnTimer(WPARAM id) {
  KillTimer(id);
  if (page_loaded_) {
    LOG(INFO) << "CEFWindow::OnTimer check page status timer triggered and page is loaded.";
    return;
  }
  if (closed_) return;
  // A slow answer is not the page's fault, and a reload would only start it over and spend the one
  // retry the page gets: its time counts once it is there.
  if (page_->IsLoading()) {
    SetTimer(TIMER_ID_CHECK_PAGE_STATUS, kPageCheckDelay);
    return;
  }
  LOG(ERROR) << "CEFWindow::OnTimer check page status timer triggered but page is not loaded, "
                "reload soon.";
  page_->RefreshIgnoringCache();
}

void CEFWindow::OnClick(const ui::EventArgs& event) {
  const std::string& name = event.sender->GetName();
  if (name == "close_cef") Close();
  if (!page_) return;
  if (name == "btn_back") page_->GoBack();
  if (name == "btn_forward") page_->GoForward();
  if (name == "btn_refresh") page_->Refresh();
}

void CEFWindow::OnPageCall(const web::PageCall& call) {
  if (!IsTrusted(call.origin)) {
    LOG(WARNING) << "CEFWindow::OnPageCall ignored a command from " << call.origin;
    return;
  }
  const auto answer = RunPageCommand(
      call.argument, {GetHWND(), [this] { Close(); }, [this] { page_loaded_ = true; }});
  if (answer && call.reply) call.reply(true, *answer);
}

// A link or a redirect can lead anywhere, and the commands hand out the login token.
bool CEFWindow::IsTrusted(const std::string& origin) const {
  const utility::ServiceConfig service = utility::GetServiceConfig();
  const std::string pages[] = {page_url_, service.mobile_site, service.vip_page,
                               service.feedback_page, service.app_download_page};
  return !origin.empty() && std::ranges::count(pages, origin, web::CefControl::OriginOf) > 0;
}
