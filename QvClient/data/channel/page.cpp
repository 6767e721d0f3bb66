#include "QvClient/data/channel/page.h"

#include "QvClient/data/channel/album_reader.h"
#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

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
      Value<&R::videoPlayLink>("videoPlayLink"),
  };
  return Read(json, kFields);
}

BannerAlbumStruct ReadBanner(const Json& json) {
  using R = BannerAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::name>("name"),
      Value<&R::title>("title"),
      Value<&R::imgUrl>("imgUrl"),
      Value<&R::cover>("cover3", SentTo::kEditionB),
      Fallback<&R::cover>("cover"),
      Value<&R::targetUrl>("targetUrl"),
      Value<&R::type>("type"),
      Value<&R::redirectUrl>("redirectUrl"),
      Value<&R::position>("position"),
      Value<&R::filmSubtitle>("filmSubtitle"),
      Value<&R::filmTitle>("filmTitle"),
      Value<&R::filmScore>("filmScore"),
      Guarded<&R::relatedVideo, ReadVideo>("relatedVideo"),
  };
  return Read(json, kFields);
}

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

std::vector<ChannelNavigatorStruct> navigator_parser::Parse(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::navigator_parser::Parse",
  };
  return ParseReply(kRules, body, ListOf<ReadNavigator>);
}

std::optional<ChannelPageStruct> page_parser::TryParse(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::page_parser::Parse",
      .data = Shape::kNotNull,
      .bad_data = kFailed,
  };
  return TryParseReply(kRules, body, ReadPage);
}

ChannelPageStruct page_parser::Parse(std::string_view body) {
  return TryParse(body).value_or(ChannelPageStruct());
}

std::vector<AlbumStruct> page_parser::ParseSection(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::page_parser::ParseSection",
      .data = Shape::kArray,
      .bad_data = kFailed,
      .on_exception = OnException::kThrow,
  };
  return ParseReply(kRules, body, ListOf<ReadAlbum>);
}

std::optional<std::vector<AlbumStruct>> page_parser::TryParseSection(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::page_parser::TryParseSection",
      .data = Shape::kArray,
      .bad_data = kFailed,
  };
  return TryParseReply(kRules, body, ListOf<ReadAlbumOrThrow>);
}

}  // namespace channel
