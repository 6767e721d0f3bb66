#include "QvClient/data/update/update_info.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace update {
namespace {

using namespace json_util;

constexpr Field<ManualUpdateInfo> kPackageFields[] = {
    Value<&ManualUpdateInfo::clientVersion>("clientVersion"),
    Value<&ManualUpdateInfo::clientType>("clientType"),
    Value<&ManualUpdateInfo::downloadUrl>("downloadUrl"),
};

ManualUpdateInfo ReadManualUpdate(const Json& data) {
  return Read(At(data, "versionView"), kPackageFields);
}

UpdateInfo ReadUpdate(const Json& json) {
  using R = UpdateInfo;
  static constexpr Field<R> kFields[] = {
      Value<&R::needForceUpdate>("needForceUpdate"),
      Value<&R::updateNotice>("updateNotice"),
  };
  return Read(At(json, "versionView"), kFields, kPackageFields);
}

}  // namespace

UpdateInfo parser::ParseUpdateInfo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "update::parser::ParseUpdateInfo",
      .data = Shape::kObject,
      .member = "versionView",
      .member_shape = Shape::kNotNull,
  };
  return ParseReply(kRules, body, ReadUpdate);
}

ManualUpdateInfo parser::ParseManualUpdateInfo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "update::parser::ParseManualUpdateInfo",
      .data = Shape::kObject,
      .member = "versionView",
      .member_shape = Shape::kNotNull,
  };
  return ParseReply(kRules, body, ReadManualUpdate);
}

}  // namespace update
