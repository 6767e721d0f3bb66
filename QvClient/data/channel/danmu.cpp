/*
 * Groups flying comments by the whole second at which they appear, from a file or from the
 * service's answer. Both paths go through ReadBySecond, which takes the second from the item's
 * property text and not from a key of its own.
 */
#include "QvClient/data/channel/danmu.h"

#include <utility>

#include "QvClient/data/config/edition.h"
#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

// Takes the text before the first comma and cuts it to a whole second: "12.7,1,25" gives 12.
// Without a comma the item lands at second 0.
int SecondOf(const std::string& properties) {
  const std::size_t comma = properties.find(',');
  if (comma == std::string::npos) return 0;
  if (comma == 0 && GetEdition().has_untimed_danmu_at_start) return 0;
  return Truncate(TextToFloat(properties.substr(0, comma)));
}

DanmuStruct ReadDanmu(const Json& json) {
  using R = DanmuStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::d>("d"),
      Value<&R::p>("p"),
      Value<&R::a>("a"),
      Value<&R::e>("e"),
  };
  R item = Read(json, kFields);
  item.time = SecondOf(item.p);
  return item;
}

DanmuMap ReadBySecond(const Json& list) {
  DanmuMap seconds;
  // as_array throws for anything but an array. Items of the same second keep the order of the
  // list.
  for (const Json& json : list.as_array()) {
    DanmuStruct item = ReadDanmu(json);
    seconds[item.time].push_back(std::move(item));
  }
  return seconds;
}

// None at all may come as null.
DanmuMap ReadRealTimeList(const Json& data) {
  // Null must be caught before ReadBySecond, whose as_array throws on it; the empty map then
  // counts as a success.
  const Json& list = At(data, "danmuList");
  return list.is_null() ? DanmuMap() : ReadBySecond(list);
}

}  // namespace

DanmuMap danmu_parser::ParseDanmu(std::string_view file) {
  return ParseFile("channel::danmu_parser::ParseDanmu", file, ReadBySecond);
}

api::Reply<DanmuMap> danmu_parser::ReadRealTimeDanmu(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::danmu_parser::ParseRealTimeDanmu",
      .data = Shape::kObject,
  };
  return ReadReply(kRules, body, ReadRealTimeList);
}

}  // namespace channel
