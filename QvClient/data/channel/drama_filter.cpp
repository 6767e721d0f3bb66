/*
 * Reads the category page's filter rows and filtered dramas, and writes the chosen options back
 * out as a JSON body. Both readers hand ReadReply a rule set that asks for an array and an element
 * reader wrapped in ListOf. No state is kept between calls.
 */
#include "QvClient/data/channel/drama_filter.h"

#include <boost/json/serialize.hpp>

#include "QvClient/data/channel/album_reader.h"
#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

DramaFilterItemStruct ReadOption(const Json& json) {
  using R = DramaFilterItemStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::displayName>("displayName"),
      Value<&R::value>("value"),
  };
  return ReadOrDefault(json, kFields);
}

DramaFilterStruct ReadFilter(const Json& json) {
  using R = DramaFilterStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::filterType>("filterType"),
      Nullable<&R::dramaFilterItemList, ListOf<ReadOption>>("dramaFilterItemList"),
  };
  R filter = ReadOrDefault(json, kFields);
  // ReadOption does not read a type, so the row's is copied into each option once both fields are
  // in. A row of type "area" with three options gives three items of type "area".
  for (DramaFilterItemStruct& option : filter.dramaFilterItemList) {
    option.filterType = filter.filterType;
  }
  return filter;
}

}  // namespace

api::Reply<std::vector<DramaFilterStruct>> drama_filter_parser::ReadFilter(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_filter_parser::ParseFilter",
      .data = Shape::kArray,
  };
  // Qualified because a bare ReadFilter would here name drama_filter_parser's own function, which
  // takes a body.
  return ReadReply(kRules, body, ListOf<channel::ReadFilter>);
}

api::Reply<std::vector<AlbumStruct>> drama_filter_parser::ReadFilteredDrama(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_filter_parser::ParseFilteredDrama",
      .data = Shape::kArray,
  };
  return ReadReply(kRules, body, ListOf<ReadAlbum>);
}

// Unset options are still sent: a default query gives empty strings, and 0 for page and rows.
std::string drama_filter_parser::SerializeFilterQuery(const DramaFilterQueryStruct& query) {
  return boost::json::serialize(boost::json::object{
      {"sort", query.sort},
      {"dramaType", query.dramaType},
      {"plotType", query.plotType},
      {"area", query.area},
      {"year", query.year},
      {"contentLabel", query.contentLabel},
      {"page", query.page},
      {"rows", query.rows},
  });
}

}  // namespace channel
