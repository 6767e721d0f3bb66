/*
 * Reads three replies about dramas by date: the play date page, the upcoming page, and a share
 * reward with its schedule entries. Each public function gives ReadReply its rules and a
 * page-level reader, which reads its list through ListOf and an item reader. The page-level
 * readers use Read and the item readers ReadOrDefault. ToAlbumStruct then turns a play date item
 * into the card type that other channel lists use.
 */
#include "QvClient/data/channel/schedule.h"

#include "QvClient/data/channel/album.h"
#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

PlayDateAlbumStruct ReadPlayDateAlbum(const Json& json) {
  using R = PlayDateAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),
      Value<&R::year>("year"),
      Value<&R::title>("title"),
      Value<&R::subTitle>("subTitle"),
      Value<&R::plotType>("plotType"),
      Value<&R::cover>("cover"),
      Value<&R::area>("area"),
      Value<&R::tvStatusDesc>("tvStatusDesc"),
      Value<&R::dramaType>("dramaType"),
      Value<&R::dramaTypeDesc>("dramaTypeDesc"),
      Value<&R::description>("description"),
      Guarded<&R::specialTagList>("specialTagList"),
  };
  return ReadOrDefault(json, kFields);
}

PlayDatePageStruct ReadPlayDatePage(const Json& json) {
  using R = PlayDatePageStruct;
  // The end flag has two rows, one for the key "end" and one for "isEnd", both filling the same
  // member. Dropping either would leave the flag unread in replies that use only that key.
  static constexpr Field<R> kFields[] = {
      Value<&R::total>("total"),
      Value<&R::isEnd>("end"),
      Guarded<&R::isEnd>("isEnd"),
      Guarded<&R::content, ListOf<ReadPlayDateAlbum>>("content"),
  };
  return Read(json, kFields);
}

UpcomingVideoStruct ReadPreview(const Json& json) {
  using R = UpcomingVideoStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::videoId>("videoId"),
      Value<&R::title, AsShortText>("title"),
      Value<&R::cover, AsAddress>("cover"),
      Value<&R::url, AsAddress>("url"),
      Value<&R::duration, AsShortText>("duration"),
  };
  return ReadOrDefault(json, kFields);
}

// Flattens a list of picture objects into their addresses. Pictures without a usable address are
// left out, so an index in the result need not match the one in the JSON: of three pictures, one
// with no "url" and one with null, at most one address remains. A value that is no array, or an
// element that is no object, makes Boost.JSON throw.
std::vector<std::string> ReadPictureUrls(const Json& json) {
  std::vector<std::string> urls;
  for (const Json& picture : json.as_array()) {
    const Json* url = picture.as_object().if_contains("url");
    // The pointer is null when the key is missing, so it must be tested before it is followed.
    if (!url || url->is_null()) continue;
    std::string text = AsAddress(*url);
    if (!text.empty()) urls.push_back(std::move(text));
  }
  return urls;
}

// The nested parts have readers of their own: ReadPictureUrls reduces the images to plain
// addresses, and ReadPreview fills a single video. Both rows are Guarded, as is the tag list,
// while the flat members use Value.
UpcomingAlbumStruct ReadUpcomingAlbum(const Json& json) {
  using R = UpcomingAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),
      Value<&R::year>("year"),
      Value<&R::favoriteStatus>("favoriteStatus"),
      Value<&R::title, AsShortText>("title"),
      Value<&R::firstPlayDesc, AsShortText>("firstPlayDesc"),
      Value<&R::plotType, AsShortText>("plotType"),
      Value<&R::cover, AsAddress>("cover"),
      Value<&R::intro>("intro"),
      Value<&R::area, AsShortText>("area"),
      Value<&R::dramaType, AsShortText>("dramaType"),
      Value<&R::dramaTypeDesc, AsShortText>("dramaTypeDesc"),
      Value<&R::cover3Url, AsAddress>("cover3Url"),
      Guarded<&R::specialTagList>("specialTagList"),
      Guarded<&R::horizontalImageList, ReadPictureUrls>("horizontalImageList"),
      Guarded<&R::previewInfo, ReadPreview>("previewInfo"),
  };
  return ReadOrDefault(json, kFields);
}

UpcomingPageStruct ReadUpcomingPage(const Json& json) {
  using R = UpcomingPageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::total>("total"),
      Value<&R::currentPage>("currentPage"),
      Value<&R::isEnd>("isEnd"),
      Guarded<&R::content, ListOf<ReadUpcomingAlbum>>("content"),
  };
  return Read(json, kFields);
}

UpcomingScheduleStruct ReadSchedule(const Json& json) {
  using R = UpcomingScheduleStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),   Value<&R::favoriteNum>("favoriteNum"),
      Value<&R::playDate>("playDate"), Value<&R::subscribeFlag>("subscribeFlag"),
      Value<&R::isNew>("isNew"),
  };
  return ReadOrDefault(json, kFields);
}

// The reward's own members sit beside a list of dramas, each read by ReadSchedule.
ShareRewardStruct ReadShareReward(const Json& json) {
  using R = ShareRewardStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::taskId>("taskId"),
      Value<&R::rewardType>("rewardType"),
      Value<&R::value>("value"),
      Value<&R::shareFlag>("shareFlag"),
      Guarded<&R::dramaDetails, ListOf<ReadSchedule>>("dramaDetails"),
  };
  return Read(json, kFields);
}

}  // namespace

api::Reply<PlayDatePageStruct> playdate::read_playdate_page(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::playdate::parse_playdate_page",
  };
  return ReadReply(kRules, body, ReadPlayDatePage);
}

api::Reply<UpcomingPageStruct> upcoming_parser::ReadUpcomingPage(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::upcoming_parser::ParseUpcomingPage",
  };
  // Qualified because a bare ReadUpcomingPage would here name upcoming_parser's own function,
  // which takes a body and not a Json.
  return ReadReply(kRules, body, channel::ReadUpcomingPage);
}

api::Reply<ShareRewardStruct> upcoming_parser::ReadUpcomingDramaInfo(std::string_view body) {
  // Stricter than the two page readers above, which set only the parser name: this one asks for an
  // object and picks its own bad_data and refusal settings.
  static constexpr ReplyRules kRules{
      .parser = "channel::upcoming_parser::ParseUpcomingDramaInfo",
      .data = Shape::kObject,
      .bad_data = kKeyDataFailedBriefly,
      .refusal = kFailedWithMsg,
  };
  return ReadReply(kRules, body, ReadShareReward);
}

AlbumStruct PlayDateAlbumStruct::ToAlbumStruct() const {
  // The designators must follow the order in which AlbumStruct declares its members. The cast is
  // explicit because braces do not allow a signed id to turn unsigned by itself. The three display
  // texts are converted from UTF-8 to wide strings, while the cover and drama type are passed on
  // as they are. Members not named here, such as the episode id, keep their defaults.
  return {.dramaId = static_cast<std::uint64_t>(dramaId),
          .title = nbase::Utf8ToWide(title),
          .subTitle = nbase::Utf8ToWide(subTitle),
          .shortDesc = nbase::Utf8ToWide(description),
          .coverUrl = cover,
          .dramaType = dramaType};
}

}  // namespace channel
