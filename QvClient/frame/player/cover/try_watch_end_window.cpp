/*
 * Shown when a trial viewing ends: it offers a replay, and either a login or the VIP box, the
 * latter with a link to the mobile app where that is allowed. InitWindow finds the controls and
 * binds the clicks, then UpdateButtons fits them to kind_; Refresh repeats that last step.
 */
#include "QvClient/frame/player/cover/try_watch_end_window.h"

#include "QvClient/data/config/edition.h"
#include "QvClient/data/env/env_manager.h"
#include "QvClient/main/analytics/analytics.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/main/interfaces/player_controls.h"
#include "platform/os/launcher.h"
#include "utility/client.h"
#include "utility/service_config.h"

namespace {

bool OffersMobileApp() {
  const CQvClientEnvManager& env = CQvClientEnvManager::GetInstance();
  const CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // With no login interface the user counts as not VIP, so the offer then rests on the
  // configuration switch and the client type alone.
  return !(login && login->IsVip()) && env.GetGlobalConfig().pcShowDownloadAppBtn == 1 &&
         env.GetClientType() != "win_zelk_ravavarid";
}

void OpenMobileAppPage() {
  std::string url = utility::GetServiceConfig().app_download_page;
  if (const WString id = utility::client::ReadWClientID(); !id.empty()) {
    // The id starts the query string, so the configured address must not have a query of its own.
    // Without an id the page opens with the plain address.
    url += "?qvid=" + nbase::WideToUtf8(id);
  }
  // Opened before the report, because the report carries the outcome.
  const bool opened = os::OpenInBrowser(url);
  analytics::ReportRealplayerClick("手机端下载入口", "试看结束", opened ? "成功" : "失败");
}

}  // namespace

std::string CPlayerTryWatchEndWindow::GetWindowClassName() const {
  return EditionName("PlayerTryWatchEndUI");
}

void CPlayerTryWatchEndWindow::Refresh() {
  // message_ is the last control that InitWindow requires, so once it is set, the others that
  // UpdateButtons needs are set too.
  if (message_) UpdateButtons();
}

void CPlayerTryWatchEndWindow::InitWindow() {
  ui::Control* retry = nullptr;
  if (!Require("retry", retry) || !Require("login", login_) || !Require("vip_box", vip_box_) ||
      !Require("open_app_install_page", app_button_) || !Require("trywatch_tip_text", message_)) {
    return;
  }
  // Optional, unlike the controls above: a skin without it still gets a working window, and
  // UpdateButtons tests for it.
  app_place_holder_ = Find("open_app_install_page_place_holder");
  retry->AttachClick([this] { player_.play().ReplayCurrentEpisode(); });
  login_->AttachClick([this] { player_.ShowLogin(GetHWND()); });
  app_button_->AttachClick(&OpenMobileAppPage);
  UpdateButtons();
}

void CPlayerTryWatchEndWindow::UpdateButtons() {
  const bool asks_for_login = kind_ == TryWatchEndKind::kLogin;
  login_->SetVisible(asks_for_login);
  vip_box_->SetVisible(!asks_for_login);
  // The login check comes first, so the configuration and account are not consulted when a login
  // is asked for.
  app_button_->SetVisible(!asks_for_login && OffersMobileApp());
  // The row keeps its height without the offer.
  if (app_place_holder_) app_place_holder_->SetVisible(!app_button_->IsVisible());
  if (asks_for_login) {
    message_->SetText(u"试看结束，登录可观看完整版");
    message_->SetAttribute("class", "try_watch_login_message");
  }
}
