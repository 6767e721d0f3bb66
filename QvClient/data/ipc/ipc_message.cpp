#include "QvClient/data/ipc/ipc_message.h"

#include <boost/json/serialize.hpp>

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace ipc {

std::string serialize(const CommonIPCMessage& message) {
  return boost::json::serialize(
      boost::json::object{{"cmd", message.cmd}, {"param", message.param}});
}

CommonIPCMessage parse(const std::string& text) {
  using namespace json_util;
  using R = CommonIPCMessage;
  static constexpr Field<R> kFields[] = {Value<&R::cmd>("cmd"), Value<&R::param>("param")};
  return ParseFile("ipc::parse", text, [](const Json& json) { return Read(json, kFields); });
}

}  // namespace ipc
