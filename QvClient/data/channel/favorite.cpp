/*
 * Reads two kinds of reply about favourites: a map from drama id to flag, and a page of favourite
 * dramas. Each public function passes ReadReply its rules and a reader from the unnamed namespace.
 * Both rule sets ask for an object as data, but they differ in bad_data, and only the list sets
 * refusal.
 */
#include "QvClient/data/channel/favorite.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

// The keys are ids and not known beforehand, so this walks the object's members where the other
// readers use a field table. The map makes its own copy of each key, so the result does not depend
// on the parsed document. Keys are ordered as text, which puts "10" before "9".
FavoriteStates ReadStates(const Json& data) {
  FavoriteStates states;
  for (const auto& member : data.as_object())
    states.emplace(member.key(), As<bool>(member.value()));
  return states;
}

FavoriteAlbumStruct ReadFavorite(const Json& json) {
  using R = FavoriteAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::score>("score"),
      Value<&R::finish>("finish"),
      Value<&R::isMovie>("isMovie"),
      Value<&R::favorite>("favorite"),
      Value<&R::episodeAllNum>("episodeAllNum"),
      Value<&R::episodeNo>("episodeNo"),
      Value<&R::title>("title"),
      Value<&R::cover>("cover"),
      Value<&R::upInfo>("upInfo"),
      Value<&R::brief>("brief"),
      Value<&R::shortBrief>("shortBrief"),
      Value<&R::year>("year"),
      Value<&R::cat>("cat"),
      Value<&R::area>("area"),
      Value<&R::status>("status"),
      Value<&R::cover3>("cover3"),
      Value<&R::feeMode>("feeMode"),
      Value<&R::actor>("actor"),
      Value<&R::dramaType>("dramaType"),
      Value<&R::classify>("classify"),
      Value<&R::alias>("alias"),
      Value<&R::favoriteStatus>("favoriteStatus"),
      Value<&R::horizontalUrl>("horizontalUrl"),
      Value<&R::verticalUrl>("verticalUrl"),
  };
  return ReadOrDefault(json, kFields);
}

// The page goes through Read while its items go through ReadOrDefault, so a change to one level
// does not carry over to the other.
FavoritePageStruct ReadPage(const Json& json) {
  using R = FavoritePageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::total>("total"),
      Value<&R::currentPage>("currentPage"),
      Value<&R::isEnd>("isEnd"),
      IfPresent<&R::results, ListOf<ReadFavorite>>("results"),
  };
  return Read(json, kFields);
}

}  // namespace

api::Reply<FavoriteStates> favorite_parser::ReadFavoriteState(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::favorite_parser::ParseFavoriteState",
      .data = Shape::kObject,
      .bad_data = kKeyDataFailed,
  };
  return ReadReply(kRules, body, ReadStates);
}

api::Reply<FavoritePageStruct> favorite_parser::ReadFavoriteDramaList(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::favorite_parser::ParseFavoriteDramaList",
      .data = Shape::kObject,
      .bad_data = kKeyDataFailedBriefly,
      .refusal = kFailedWithMsg,
  };
  return ReadReply(kRules, body, ReadPage);
}

}  // namespace channel
