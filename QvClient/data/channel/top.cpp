#include "QvClient/data/channel/top.h"

#include <utility>

#include "QvClient/data/channel/album_reader.h"
#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

SortType ReadSortType(const Json& json) {
  static constexpr std::pair<std::string_view, SortType> kNames[] = {
      {"SCORE", SortType::kScore},       {"HOT", SortType::kHot},
      {"SEARCH", SortType::kSearch},     {"POPULARITY", SortType::kPopularity},
      {"CLASSICS", SortType::kClassics}, {"MINORITY", SortType::kMinority},
  };
  const std::string_view text = json.as_string();
  for (const auto& [name, type] : kNames) {
    if (name == text) return type;
  }
  return SortType::kNormal;
}

TopTagStruct ReadTag(const Json& json) {
  using R = TopTagStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
      Guarded<&R::sortType, ReadSortType>("type"),
      Value<&R::showRules>("showRules"),
  };
  return ReadOrDefault(json, kFields);
}

TopListStruct ReadGroup(const Json& json) {
  using R = TopListStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
      Required<&R::topList, ListOf<ReadTag>>("topList"),
  };
  return ReadOrDefault(json, kFields);
}

TopAlbumStruct ReadRankedDrama(const Json& json) {
  using R = TopAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),
      Value<&R::title, AsShownText>("title"),
      Value<&R::subTitle, AsShownText>("subTitle"),
      Fallback<&R::subTitle, AsShownText>("shortDesc"),
      Value<&R::shortDesc>("description", SentTo::kEditionB),
      Value<&R::coverUrl, AsAddress>("cover"),
      Guarded<&R::cornerMark>("cornerMark"),
      Guarded<&R::imageList, ListOf<ReadImage>>("imageList"),
      Guarded<&R::specialTagList>("specialTagList"),
      Guarded<&R::plotTypeList>("plotTypeList", SentTo::kEditionB),
      Required<&R::year, AsYear>("year", SentTo::kEditionB),
      Value<&R::sortValue>("sortValue"),
      Guarded<&R::sortType, ReadSortType>("sortType"),
      Value<&R::total>("total"),
      Value<&R::topDaysStr>("topDaysStr"),
      Value<&R::firstThreeDaysStr>("firstThreeDaysStr"),
  };
  return ReadOrDefault(json, kFields);
}

std::vector<TopListStruct> ReadGroups(const Json& data) {
  return ListOf<ReadGroup>(At(data, "containerList"));
}

std::vector<TopAlbumStruct> ReadRankedDramas(const Json& data) {
  const Json& content = At(data, "content");
  if (content.is_null()) return {};
  return ListOf<ReadRankedDrama>(content);
}

}  // namespace

api::Reply<std::vector<TopListStruct>> top_parser::ReadTopData(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::top_parser::ParseTopData",
      .data = Shape::kObject,
  };
  return ReadReply(kRules, body, ReadGroups);
}

api::Reply<std::vector<TopAlbumStruct>> top_parser::ReadTopDramaData(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::top_parser::ParseTopDramaData",
      .data = Shape::kObject,
  };
  return ReadReply(kRules, body, ReadRankedDramas);
}

}  // namespace channel
