/*
 * Reads the list of promotions: ReadPopupList requires data that is not null and passes each
 * element to ReadPopup, whose table copies four keys, with the icon and target taken as plain
 * values.
 */
#include "QvClient/data/channel/popup.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

PopupWindowItemStruct ReadPopup(const Json& json) {
  using R = PopupWindowItemStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::title>("title"),
      Value<&R::icon>("icon"),
      Value<&R::targetId>("targetId"),
  };
  return ReadOrDefault(json, kFields);
}

}  // namespace

api::Reply<std::vector<PopupWindowItemStruct>> popup_parser::ReadPopupList(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::popup_parser::ParsePopupList",
      .data = Shape::kNotNull,
  };
  return ReadReply(kRules, body, ListOf<ReadPopup>);
}

}  // namespace channel
