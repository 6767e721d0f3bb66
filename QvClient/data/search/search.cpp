#include "QvClient/data/search/search.h"

#include <stdexcept>

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"
#include "utility/string.h"

namespace search {
namespace {

using namespace json_util;

// A number, or its decimal text.
std::int64_t ReadId(const Json& json) {
  return json.is_string() ? utility::string::stoll(As<std::string>(json)) : As<std::int64_t>(json);
}

SpecialTagStruct ReadSpecialTag(const Json& json) {
  using R = SpecialTagStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
  };
  return ReadOrDefault(json, kFields);
}

SearchAlbumStruct ReadHit(const Json& json) {
  using R = SearchAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id, ReadId>("id"),
      Fallback<&R::id, ReadId>("dramaId"),
      Value<&R::title, AsShownText>("title"),
      Fallback<&R::title, AsShownText>("alias"),
      Value<&R::subtitle, AsShownText>("subtitle"),
      Fallback<&R::subtitle, AsShownText>("subTitle"),
      Value<&R::cat>("cat"),
      Value<&R::classify>("classify"),
      Value<&R::area>("area"),
      Value<&R::year, AsYear>("year"),
      Value<&R::description>("description"),
      Value<&R::recommendInfo>("recommendInfo"),
      Value<&R::cover, AsAddress>("cover"),
      Fallback<&R::cover, AsAddress>("coverUrl"),
      Value<&R::cover3, AsAddress>("cover3"),
      Value<&R::cornerMark, AsShortText>("cornerMark"),
      Guarded<&R::tag_special, ListOf<ReadSpecialTag>>("tag_special"),
      Guarded<&R::tagList, ListIfArray<As<std::string>>>("tagList"),
      Value<&R::searchAfter>("search_after"),
      Fallback<&R::searchAfter>("searchAfter"),
      Value<&R::deleted>("deleted"),
  };
  R hit = Read(json, kFields);
  // A card without either would be blank, and lead nowhere.
  if (hit.id <= 0 || hit.title.empty()) throw std::invalid_argument("a hit without id or title");
  return hit;
}

VipActivityTipsStruct ReadActivityTips(const Json& json) {
  using R = VipActivityTipsStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::activityType>("activityType"),
      Value<&R::tipsType>("tipsType"),
      Value<&R::activityTipsTitle>("activityTipsTitle"),
      Fallback<&R::activityTipsTitle>("vipActivityTipsTitle"),
      Value<&R::vipDay>("vipDay"),
  };
  return ReadOrDefault(json, kFields);
}

SearchResultStruct ReadResult(const Json& json) {
  using R = SearchResultStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::searchDramaList, ListOf<ReadHit>>("searchDramaList"),
      Guarded<&R::activityTips, ReadActivityTips>("activityTips"),
  };
  return Read(json, kFields);
}

HotSearchItem ReadHotItem(const Json& json) {
  using R = HotSearchItem;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),
      Value<&R::title, AsShortText>("title"),
      Value<&R::shortDesc, AsShortText>("shortDesc"),
      Value<&R::topDaysStr, AsShortText>("topDaysStr"),
      Value<&R::firstThreeDaysStr, AsShortText>("firstThreeDaysStr"),
      Value<&R::cover, AsAddress>("cover"),
      Value<&R::sortValue>("sortValue"),
      Value<&R::markType>("markType"),
      Guarded<&R::specialTagList>("specialTagList"),
  };
  return Read(json, kFields);
}

std::vector<HotSearchItem> ReadHotItems(const Json& data) {
  return ListOf<ReadHotItem>(At(data, "content"));
}

SearchLenovoItemStruct ReadSuggestedDrama(const Json& json) {
  using R = SearchLenovoItemStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::title, AsShortText>("title"),
      Value<&R::cover, AsAddress>("cover"),
      Value<&R::score>("score"),
      Value<&R::classify>("classify"),
      Value<&R::year>("year"),
      Value<&R::cat>("cat"),
  };
  return Read(json, kFields);
}

SearchLenovoStruct ReadSuggestions(const Json& json) {
  using R = SearchLenovoStruct;
  static constexpr Field<R> kFields[] = {
      Guarded<&R::searchTips>("searchTips"),
      Guarded<&R::seasonList, ListOf<ReadSuggestedDrama>>("seasonList"),
  };
  return Read(json, kFields);
}

SearchSeriesStruct ReadSeries(const Json& json) {
  using R = SearchSeriesStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Guarded<&R::id>("dramaId"),
      Value<&R::name>("name"),
      Value<&R::count>("count"),
      Value<&R::playCount>("playCount"),
      Value<&R::standalone>("standalone"),
      Value<&R::deleted>("deleted"),
      Guarded<&R::seasonList, ListOf<ReadHit>>("seasonList"),
  };
  R series = Read(json, kFields);
  if (series.id <= 0) throw std::invalid_argument("a series without id");
  return series;
}

// Only an object counts, and then it is marked as the promotion.
SearchAlbumStruct ReadPromotion(const Json& json) {
  if (!json.is_object()) return {};
  SearchAlbumStruct hit = ReadHit(json);
  hit.isOperationRecommend = true;
  hit.recommendInfo = StripMatchMarks(std::move(hit.recommendInfo));
  return hit;
}

MixedSearchResultStruct ReadMixedResult(const Json& json) {
  using R = MixedSearchResultStruct;
  static constexpr Field<R> kFields[] = {
      Guarded<&R::seasonList, ListOf<ReadHit>>("seasonList"),
      Required<&R::fuzzySeasonList, ListOf<ReadHit>>("fuzzySeasonList"),
      Guarded<&R::seriesList, ListOf<ReadSeries>>("seriesList"),
      Guarded<&R::preciseRecommendList, ListOf<ReadSeries>>("preciseRecommendList"),
      Guarded<&R::preciseOperationRecommend, ReadPromotion>("preciseOperationRecommend"),
      Guarded<&R::activityTips, ReadActivityTips>("activityTips"),
  };
  return Read(json, kFields);
}

void RemoveAll(WString& text, WStringView mark) {
  for (auto at = text.find(mark); at != WString::npos; at = text.find(mark)) {
    text.erase(at, mark.size());
  }
}

}  // namespace

WString StripMatchMarks(WString text) {
  RemoveAll(text, u"<em>");
  RemoveAll(text, u"</em>");
  return text;
}

api::Reply<SearchResultStruct> search_parser::ReadSearchResult(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "search::search_parser::ParseSearchResult",
      .data = Shape::kObject,
      .bad_data = kKeyDataFailed,
  };
  return ReadReply(kRules, body, ReadResult);
}

api::Reply<std::vector<HotSearchItem>> search_parser::ReadHotSearchList(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "search::search_parser::ParseHotSearchList",
      .data = Shape::kObject,
      .bad_data = kKeyDataFailed,
  };
  return ReadReply(kRules, body, ReadHotItems);
}

api::Reply<SearchLenovoStruct> search_parser::ReadSearchLenovo(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "search::search_parser::ParseSearchLenovo",
      .data = Shape::kObject,
      .bad_data = kKeyDataFailed,
  };
  return ReadReply(kRules, body, ReadSuggestions);
}

api::Reply<MixedSearchResultStruct> search_parser::ReadMixedSearchResult(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "search::search_parser::ParseMixedSearchResult",
      .data = Shape::kObject,
  };
  return ReadReply(kRules, body, ReadMixedResult);
}

api::Reply<std::vector<SearchAlbumStruct>> search_parser::ReadSearchRecommendList(
    std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "search::search_parser::ParseSearchRecommendList",
      .data = Shape::kArray,
  };
  return ReadReply(kRules, body, ListOf<ReadHit>);
}

}  // namespace search
