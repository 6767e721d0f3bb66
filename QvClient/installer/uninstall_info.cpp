/*
 * Builds the JSON that names the client, its user and the operation, and reads the service's
 * answer to a cancelled uninstallation.
 */
#include "QvClient/installer/uninstall_info.h"

#include <boost/json.hpp>

#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/json/reply.h"
#include "QvClient/data/login/user.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"

namespace installer {

std::string SerializeUninstallInfo(UninstallOperation operation) {
  auto& env = CQvClientEnvManager::GetInstance();
  const CLoginInterface* login = CInterfaceComponent::GetLoginInterface();
  // Without a login interface or a signed-in user, userId is the number 0. The operation goes out
  // as its enum value, 1 or 2, so renumbering the enum changes what the readers get.
  return boost::json::serialize(boost::json::object{
      {"clientType", env.GetClientType()},
      {"clientVersion", env.GetVersion()},
      {"aliId", env.GetClientId()},
      {"userId", login && login->IsLogin() ? login->GetUserInfo().id : 0},
      {"operationType", static_cast<int>(operation)},
  });
}

api::Reply<UninstallCancelResult> ReadUninstallCancelVIPResponse(std::string_view body) {
  using namespace json_util;
  constexpr ReplyRules kRules{.parser = "installer::ParseUninstallCancelVIPResponse",
                              .data = Shape::kObject,
                              .refusal_has_msg = false};
  // as_object() relies on kRules asking for an object. The result starts as false and 0, which
  // means no gift.
  return ReadReply(kRules, body, [](const Json& data) {
    UninstallCancelResult result;
    GetValue(data.as_object(), "flag", result.flag);
    GetValue(data.as_object(), "days", result.days);
    return result;
  });
}

}  // namespace installer
