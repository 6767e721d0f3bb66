#include "QvClient/frame/shell/page_commands.h"

#include <glog/logging.h>

#include <boost/json.hpp>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "platform/os/launcher.h"

namespace {

namespace json = boost::json;
using Answer = std::optional<std::string>;

constexpr char kEmptyAnswer[] = "{}";

json::object DescribeUser() {
  const CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  const login::PersonalInfo user = login ? login->GetUserInfo() : login::PersonalInfo();
  return {{"name", nbase::WideToUtf8(user.nickName)},
          {"img", user.headImgUrl},
          {"vip", user.vipInfo.valid}};
}

// The "data" of a command that only asks for something; null for any other.
json::value Query(std::string_view command) {
  auto& env = CQvClientEnvManager::GetInstance();
  if (command == "qvjs://userInfo") return DescribeUser();
  if (command == "qvjs://userInfo/token") return json::string(GetLoginToken());
  if (command == "qvjs://cv") return json::string(env.GetVersion());
  if (command == "qvjs://ct") return json::string(env.GetClientType());
  if (command == "qvjs://get_lenovo_device_id") return json::string(env.GetPartnerDeviceId());
  return nullptr;
}

Answer Act(std::string_view command, const json::object& message, const PageHost& host) {
  CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  if (command == "qvjs://open_browser") {
    const std::string_view url = message.at("param").as_string();
    if (!url.empty()) os::OpenInBrowser(url);
    return std::nullopt;
  }
  if (command == "qvjs://login") {
    if (login) login->ShowLoginWindow(host.window, nullptr, true);
    return std::nullopt;
  }
  if (command == "qvjs://close") {
    host.close();
    return std::nullopt;
  }
  if (command == "qvjs://on_userinfo_changed" && login) login->RefreshUserInfo();
  if (command == "qvjs://on_page_loaded") host.on_page_loaded();
  return kEmptyAnswer;
}

}  // namespace

std::optional<std::string> RunPageCommand(std::string_view message, const PageHost& host) {
  boost::system::error_code error;
  const json::value parsed = json::parse(message, error);
  if (error) return std::nullopt;
  try {
    const std::string_view command = parsed.as_object().at("function").as_string();
    if (command.empty()) return std::nullopt;
    const json::value data = Query(command);
    if (data.is_null()) return Act(command, parsed.as_object(), host);
    return json::serialize(json::object{{"function", command}, {"data", data}});
  } catch (const std::exception& exception) {
    LOG(ERROR) << "RunPageCommand parse json exception: " << exception.what();
    return kEmptyAnswer;
  }
}
