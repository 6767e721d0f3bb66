/*
 * Reads the navigation bar, a whole channel page, and the cards that replace a single row. A page
 * is read from the top down: ReadPage takes the banners through ReadBannerList and the rows
 * through ReadSection, which reads cards with ReadAlbumOrThrow. Banners, sections and the page use
 * Read, whereas navigator entries use ReadOrDefault. The edition of the client decides which cover
 * key and which rule for a section's cards apply.
 */
#include "QvClient/data/channel/page.h"

#include "QvClient/data/channel/album_reader.h"
#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

// The groupFlag is not read, so entries from the service keep 0.
ChannelNavigatorStruct ReadNavigator(const Json& json) {
  using R = ChannelNavigatorStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
      Value<&R::type>("type"),
      Value<&R::target>("target"),
      Value<&R::riskLevel>("riskLevel"),
      Value<&R::isDefault>("isDefault"),
  };
  return ReadOrDefault(json, kFields);
}

VideoStruct ReadVideo(const Json& json) {
  using R = VideoStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::videoDurationStr>("videoDurationStr"),
      Value<&R::videoPlayLink, AsAddress>("videoPlayLink"),
  };
  return Read(json, kFields);
}

BannerAlbumStruct ReadBanner(const Json& json) {
  using R = BannerAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
      Value<&R::title>("title"),
      Value<&R::imgUrl, AsAddress>("imgUrl"),
      Value<&R::cover, AsAddress>("cover3", SentTo::kEditionB),
      Fallback<&R::cover, AsAddress>("cover"),
      Value<&R::targetUrl, AsAddress>("targetUrl"),
      Value<&R::type, AsShortText>("type"),
      Value<&R::redirectUrl, AsAddress>("redirectUrl"),
      Value<&R::position>("position"),
      Value<&R::filmSubtitle>("filmSubtitle"),
      Value<&R::filmTitle>("filmTitle"),
      Value<&R::filmScore>("filmScore"),
      Guarded<&R::relatedVideo, ReadVideo>("relatedVideo"),
  };
  return Read(json, kFields);
}

// The JSON value is the list of banners itself, so it is wrapped here and the title stays empty.
BannerListStruct ReadBannerList(const Json& json) {
  return {.banners = ListOf<ReadBanner>(json)};
}

SectionStruct ReadSection(const Json& json) {
  using R = SectionStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
      Value<&R::display>("display"),
      Value<&R::sectionType>("sectionType"),
      Value<&R::targetId>("targetId"),
      Value<&R::displayTitle>("displayTitle"),
      Required<&R::sectionContents, ListOf<ReadAlbumOrThrow>>("sectionContents", SentTo::kEditionA),
      Guarded<&R::sectionContents, ListOf<ReadAlbumOrThrow>>("sectionContents", SentTo::kEditionB),
  };
  // Edition A's service leaves the cards out of a section that has none, which is then skipped.
  const Json* cards = json.is_object() ? json.get_object().if_contains("sectionContents") : nullptr;
  // Has to come before Read, as the table requires the cards in edition A. A missing list and an
  // explicit null count alike, and the section comes back with all its defaults, its name and id
  // included. An empty array is not caught here and goes on to Read.
  if (IsThisEdition(SentTo::kEditionA) && (!cards || cards->is_null())) return SectionStruct();
  return Read(json, kFields);
}

ChannelPageStruct ReadPage(const Json& json) {
  using R = ChannelPageStruct;
  static constexpr Field<R> kFields[] = {
      Nullable<&R::bannerTop, ReadBannerList>("bannerTop"),
      Nullable<&R::sections, ListOf<ReadSection>>("sections"),
  };
  return Read(json, kFields);
}

}  // namespace

api::Reply<std::vector<ChannelNavigatorStruct>> navigator_parser::Read(std::string_view body) {
  // Only the parser name is given, so the shape and failure settings are the defaults of
  // ReplyRules.
  static constexpr ReplyRules kRules{
      .parser = "channel::navigator_parser::Parse",
  };
  return ReadReply(kRules, body, ListOf<ReadNavigator>);
}

api::Reply<ChannelPageStruct> page_parser::Read(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::page_parser::Parse",
      .data = Shape::kNotNull,
      .bad_data = kFailed,
  };
  return ReadReply(kRules, body, ReadPage);
}

// The data here is a bare array of cards, not the section object that the ReadSection above takes.
// Cards use the same strict reader as on the full page, so both paths treat a bad card alike.
api::Reply<std::vector<AlbumStruct>> page_parser::ReadSection(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::page_parser::TryParseSection",
      .data = Shape::kArray,
      .bad_data = kFailed,
  };
  return ReadReply(kRules, body, ListOf<ReadAlbumOrThrow>);
}

}  // namespace channel
