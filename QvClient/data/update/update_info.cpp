#include "QvClient/data/update/update_info.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace update {
namespace {

using namespace json_util;

// Four numbers and their dots, with room to spare.
constexpr std::size_t kMaxVersionBytes = 64;

constexpr Field<ManualUpdateInfo> kPackageFields[] = {
    Value<&ManualUpdateInfo::clientVersion, AsBounded<kMaxVersionBytes>>("clientVersion"),
    Value<&ManualUpdateInfo::clientType, AsShortText>("clientType"),
    Value<&ManualUpdateInfo::downloadUrl, AsAddress>("downloadUrl"),
};

ManualUpdateInfo ReadManualUpdate(const Json& data) {
  return Read(At(data, "versionView"), kPackageFields);
}

UpdateInfo ReadUpdate(const Json& json) {
  using R = UpdateInfo;
  static constexpr Field<R> kFields[] = {
      Value<&R::needForceUpdate>("needForceUpdate"),
      Value<&R::updateNotice, AsShortText>("updateNotice"),
  };
  return Read(At(json, "versionView"), kFields, kPackageFields);
}

}  // namespace

api::Reply<UpdateInfo> parser::ReadUpdateInfo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "update::parser::ParseUpdateInfo",
      .data = Shape::kObject,
      .member = "versionView",
      .member_shape = Shape::kNotNull,
  };
  return ReadReply(kRules, body, ReadUpdate);
}

api::Reply<ManualUpdateInfo> parser::ReadManualUpdateInfo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "update::parser::ParseManualUpdateInfo",
      .data = Shape::kObject,
      .member = "versionView",
      .member_shape = Shape::kNotNull,
  };
  return ReadReply(kRules, body, ReadManualUpdate);
}

}  // namespace update
