#include "QvClient/frame/shell/feedback.h"

#include <boost/json.hpp>
#include <sstream>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/data/thread_ids.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "platform/base/thread.h"
#include "platform/os/hardware.h"
#include "platform/os/launcher.h"
#include "utility/crash_dump.h"
#include "utility/encrypt.h"
#include "utility/net/network.h"
#include "utility/net/url.h"
#include "utility/service_config.h"
#include "utility/system.h"
#include "utility/version.h"

std::string SerializeFeedbackDeviceInfo(const FeedbackDeviceInfo& info) {
  return boost::json::serialize(boost::json::object{{"netENV", info.netENV},
                                                    {"phoneType", info.phoneType},
                                                    {"mobile", info.mobile},
                                                    {"phoneOSVersion", info.phoneOSVersion},
                                                    {"phoneOSType", info.phoneOSType}});
}

namespace feedback {
namespace {

std::string SystemSummary() {
  const os::Hardware hardware = os::DescribeHardware();
  std::ostringstream text;
  text << utility::system::GetSystemNumbers() << " CPU:" << hardware.processor
       << " Cores:" << hardware.cores << " Memory:" << (hardware.memory_bytes >> 20) << "MB"
       << " Version:" << utility::client::GetClientVersion().ToString()
       << " ClientID:" << CQvClientEnvManager::GetInstance().GetClientId();
  return text.str();
}

FeedbackDeviceInfo DescribeDevice() {
  FeedbackDeviceInfo info;
  info.netENV = utility::network::toString(utility::network::GetNetworkType());
  if (IsUserSignedIn()) {
    info.mobile = std::to_string(CInterfaceComponent::GetLoginInterface()->GetUserInfo().id);
  }
  info.phoneOSVersion = SystemSummary();
  info.phoneOSType = "PC";
  return info;
}

std::string PageAddress(std::string url, utility::url::ParamMap params) {
  params["ct"] = CQvClientEnvManager::GetInstance().GetClientType();
  for (auto& [key, value] : params) value = utility::encrypt::url::UrlEncode(value);
  utility::url::UrlAppendParams(url, params);
  return url;
}

os::BrowserResult OnUiThread(PageOpened done) {
  return [done = std::move(done)](bool opened) {
    nbase::ThreadManager::PostTask(kThreadUi, [done, opened] { done(opened); });
  };
}

}  // namespace

void OpenForm(PageOpened done) {
  const std::string device = SerializeFeedbackDeviceInfo(DescribeDevice());
  os::OpenInBrowser(PageAddress(utility::GetServiceConfig().feedback_page,
                                {{"app_ext_info", utility::encrypt::base64::Base64Encode(device)}}),
                    OnUiThread(std::move(done)));
  os::Launch(utility::system::ReporterCommand("FEEDBACK"));
}

void OpenList(PageOpened done) {
  // The browser keeps addresses in its history: only the page that lists the user's own feedback
  // has any use for the login, and the login goes to no command line.
  if (!IsUserSignedIn()) return done(false);
  os::OpenPrivateAddressInBrowser(
      PageAddress(utility::GetServiceConfig().mobile_site + "/feedback/list",
                  {{"token", GetLoginToken()}}),
      OnUiThread(std::move(done)));
}

}  // namespace feedback
