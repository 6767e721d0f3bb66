/*
 * Turns the service's drama answers into structs: the detail page, play and download addresses,
 * qualities, seasons, recommendations and the description. A drama_parser function hands its rules
 * and the body to ReadReply together with a reader from the upper part, and that reader calls
 * those of the nested objects. Where a reader uses Read, bad JSON throws and spoils what holds it;
 * where it uses ReadOrDefault, the damage stops there and a default value takes its place.
 * Changing one for the other changes how much of an answer one bad member costs.
 */
#include "QvClient/data/channel/drama.h"

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"

namespace channel {
namespace {

using namespace json_util;

// Throws, so a detail answer whose restrictions do not read fails as a whole. Falling back to the
// defaults would show the drama as unrestricted.
AuthorityInfoStruct ReadAuthority(const Json& json) {
  using R = AuthorityInfoStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::playRestricted>("playRestricted"),
      Value<&R::shareRestricted>("shareRestricted"),
      Value<&R::commentRestricted>("commentRestricted"),
      Value<&R::downloadRestricted>("downloadRestricted"),
  };
  return Read(json, kFields);
}

SubTitleStruct ReadSubtitle(const Json& json) {
  using R = SubTitleStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::size>("size"),
      Value<&R::id>("id"),
      Value<&R::path, AsAddress>("path"),
      Value<&R::type, AsShortText>("type"),
      Value<&R::name, AsShortText>("name"),
  };
  return Read(json, kFields);
}

QualityStruct ReadQuality(const Json& json) {
  using R = QualityStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::qualityDescription>("qualityDescription"),
      Value<&R::qualityCode, AsShortText>("qualityCode"),
      Value<&R::canPlay>("canPlay"),
      Value<&R::canShowVip>("canShowVip"),
  };
  return Read(json, kFields);
}

// A bad subtitle throws through here. In ReadPlay that fails the answer, while in ReadDetail it
// stops at ReadWatchInfo.
PlayInfoStruct ReadPlayInfo(const Json& json) {
  using R = PlayInfoStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::url, AsAddress>("url"),
      Value<&R::currentQuality, AsShortText>("currentQuality"),
      Value<&R::commentRestricted>("commentRestricted"),
      Value<&R::episodeSid, AsIdText>("episodeSid"),
      Value<&R::mediaId>("mediaId"),
      Value<&R::openingLength>("openingLength"),
      Value<&R::ptype, AsShortText>("ptype"),
      Required<&R::subtitle, ListOf<ReadSubtitle>>("subtitle"),
  };
  return Read(json, kFields);
}

// Play information and qualities stand or fall together: if either is bad, both come back as
// defaults, with an empty url. The rest of the detail answer still reads.
WatchInfoStruct ReadWatchInfo(const Json& json) {
  using R = WatchInfoStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::m3u8, ReadPlayInfo>("m3u8"),
      Required<&R::sortedItems, ListOf<ReadQuality>>("sortedItems"),
  };
  return ReadOrDefault(json, kFields);
}

TryWatch4KPlayInfoStruct ReadTrial(const Json& json) {
  using R = TryWatch4KPlayInfoStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::commentRestricted>("commentRestricted"),
      Value<&R::mediaId>("mediaId"),
      Value<&R::episodeSid, AsIdText>("episodeSid"),
      Value<&R::url, AsAddress>("url"),
      Value<&R::ptype, AsShortText>("ptype"),
      Value<&R::currentQuality, AsShortText>("currentQuality"),
  };
  return ReadOrDefault(json, kFields);
}

// Has the same three keys as the shared ReadImage, but gives an empty picture for a bad one
// instead of throwing, so the drama's other information survives.
DramaImageStruct ReadPicture(const Json& json) {
  using R = DramaImageStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::url, AsAddress>("url"),
      Value<&R::width>("width"),
      Value<&R::height>("height"),
  };
  return ReadOrDefault(json, kFields);
}

// A bad object gives the defaults, among them dramaId -1, which ReadDetail then hands on to the
// episodes and trailers.
DramaInfoStruct ReadDramaInfo(const Json& json) {
  using R = DramaInfoStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),
      Value<&R::title, AsShortText>("title"),
      Value<&R::subtitle, AsShortText>("subtitle"),
      Value<&R::cover, AsAddress>("cover"),
      Value<&R::cover3Url, AsAddress>("cover3Url"),
      Value<&R::playStatus, AsShortText>("playStatus"),
      Value<&R::seasonNo>("seasonNo"),
      Value<&R::score>("score"),
      Value<&R::year>("year"),
      Value<&R::area, AsShortText>("area"),
      Value<&R::plotType, AsShortText>("plotType"),
      Value<&R::dramaType, AsShortText>("dramaType"),
      Value<&R::feeMode, AsShortText>("feeMode"),
      Value<&R::enable>("enable"),
      Value<&R::cornerMark, AsShortText>("cornerMark"),
      Nullable<&R::imageList, ListOf<ReadPicture>>("imageList"),
  };
  return ReadOrDefault(json, kFields);
}

// dramaId and displayClass have no key here: ReadDetail fills in the first, the episode selectors
// the second.
EpisodeStruct ReadEpisode(const Json& json) {
  using R = EpisodeStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::sid, AsIdText>("sid"),
      Value<&R::episodeNo>("episodeNo"),
      Value<&R::feeMode, AsShortText>("feeMode"),
      Value<&R::title, AsShortText>("title"),
  };
  return ReadOrDefault(json, kFields);
}

TrailerStruct ReadTrailer(const Json& json) {
  using R = TrailerStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::videoType, AsShortText>("videoType"),
      Value<&R::url, AsAddress>("url"),
      Value<&R::cover, AsAddress>("cover"),
      Value<&R::duration, AsShortText>("duration"),
      Value<&R::title, AsShortText>("title"),
  };
  return ReadOrDefault(json, kFields);
}

DramaDetailStruct ReadDetail(const Json& json) {
  using R = DramaDetailStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::authorityInfo, ReadAuthority>("authorityInfo"),
      Required<&R::watchInfo, ReadWatchInfo>("watchInfo"),
      Required<&R::dramaInfo, ReadDramaInfo>("dramaInfo"),
      Guarded<&R::tria4kPlayInfo, ReadTrial>("tria4kPlayInfo"),
      Nullable<&R::episodeList, ListOf<ReadEpisode>>("episodeList"),
      Nullable<&R::trailerList, ListOf<ReadTrailer>>("trailerList"),
      Value<&R::privilege>("privilege"),
      Value<&R::newSign, AsAddress>("newSign"),
  };
  R detail = Read(json, kFields);
  // The tables for episodes and trailers do not read a drama id, so it is copied in from the
  // drama: with dramaInfo.dramaId 42, each of them gets 42. This has to follow Read, which fills
  // both the lists and the id.
  for (EpisodeStruct& episode : detail.episodeList) episode.dramaId = detail.dramaInfo.dramaId;
  for (TrailerStruct& trailer : detail.trailerList) trailer.dramaId = detail.dramaInfo.dramaId;
  return detail;
}

// m3u8 and sortedItems are the members that ReadWatchInfo reads, but without its fallback: here an
// address or a quality that does not read fails the answer.
PlayStruct ReadPlay(const Json& json) {
  using R = PlayStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::m3u8, ReadPlayInfo>("m3u8"),
      Value<&R::privilege>("privilege"),
      Value<&R::newSign, AsAddress>("newSign"),
      Required<&R::sortedItems, ListOf<ReadQuality>>("sortedItems"),
      Guarded<&R::tria4kPlayInfo, ReadTrial>("tria4kPlayInfo"),
  };
  return Read(json, kFields);
}

// Takes the list out of the data object. One bad quality throws and spoils the list.
std::vector<QualityStruct> ReadQualities(const Json& data) {
  return ListOf<ReadQuality>(At(data, "sortedItems"));
}

DownloadStruct ReadDownload(const Json& json) {
  using R = DownloadStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::url, AsAddress>("url"),
      Value<&R::currentQuality, AsShortText>("currentQuality"),
      Value<&R::size, AsShortText>("size"),
      Value<&R::mediaId>("mediaId"),
      Value<&R::ptype, AsShortText>("ptype"),
  };
  // The address and its details lie inside m3u8 and newSign beside it, so one table cannot cover
  // both. newSign is set afterwards because ReadOrDefault makes the whole struct.
  R download = ReadOrDefault(At(json, "m3u8"), kFields);
  download.newSign = AsAddress(At(json, "newSign"));
  return download;
}

SeasonTitle ReadSeason(const Json& json) {
  using R = SeasonTitle;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId, AsDramaId>("dramaId"),
      Value<&R::seriesName>("seriesName"),
  };
  return ReadOrDefault(json, kFields);
}

SeasonListStruct ReadSeasonList(const Json& json) {
  using R = SeasonListStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId, AsDramaId>("dramaId"),
      Required<&R::dramaSeriesList, ListOf<ReadSeason>>("dramaSeriesList"),
  };
  return ReadOrDefault(json, kFields);
}

// A text without its "<...>" tags. A bad one is not worth the card: it reads as empty.
std::string ReadWithoutMarkup(const Json& json) {
  if (!json.is_string()) return {};
  std::string_view rest = json.get_string();
  std::string text;
  for (;;) {
    const std::size_t open = rest.find('<');
    // With no '<' left, open is npos, and a search from there finds nothing either. The one test
    // of close thus ends the loop both for a missing '<' and for one that is never closed, and
    // what remains is kept as it stands.
    const std::size_t close = rest.find('>', open);
    if (close == std::string_view::npos) return text.append(rest);
    // A "<>" has nothing inside and counts as text. For "a<>b" open is 1 and close 2, so "a<>" is
    // kept; for "a<b>c" close is 3, so only "a" is kept, and "c" follows in the next round.
    const bool is_tag = close > open + 1;
    text.append(rest.substr(0, is_tag ? open : close + 1));
    rest.remove_prefix(close + 1);
  }
}

// Has a table of its own and not the one behind ReadAlbum: it also reads cover3Url, favorite and
// hitTag, and leaves out members such as imageList and year. A card that does not read becomes a
// default one with dramaId 0.
RecommendAlbumStruct ReadRecommendation(const Json& json) {
  using R = RecommendAlbumStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),        Value<&R::title>("title"),
      Value<&R::subTitle>("subTitle"),      Fallback<&R::subTitle>("subtitle"),
      Value<&R::coverUrl>("coverUrl"),      Value<&R::cover3Url>("cover3Url"),
      Value<&R::dramaType>("dramaType"),    Value<&R::feeMode>("feeMode"),
      Value<&R::cornerMark>("cornerMark"),  Guarded<&R::favorite>("favorite"),
      Guarded<&R::score, AsScore>("score"), Guarded<&R::hitTag, ReadWithoutMarkup>("hitTag"),
  };
  return ReadOrDefault(json, kFields);
}

std::vector<RecommendAlbumStruct> ReadRecommendations(const Json& data) {
  return ListOf<ReadRecommendation>(At(data, "content"));
}

DramaAuthorStruct ReadAuthor(const Json& json) {
  using R = DramaAuthorStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::nickName>("nickName"),
      Value<&R::headImgUrl>("headImgUrl"),
  };
  // Anything but an object, null for instance, gives an author with id -1. An object with a bad
  // member still throws and fails the description.
  return json.is_object() ? Read(json, kFields) : R();
}

DramaActorStruct ReadActor(const Json& json) {
  using R = DramaActorStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::id>("id"),
      Value<&R::chineseName>("chineseName"),
      Value<&R::headUrl>("headUrl"),
      Value<&R::roleName>("roleName"),
      Value<&R::mainActor>("mainActor"),
  };
  return Read(json, kFields);
}

DramaDescStruct ReadDesc(const Json& json) {
  using R = DramaDescStruct;
  static constexpr Field<R> kFields[] = {
      Value<&R::dramaId>("dramaId"),
      Value<&R::intro>("intro"),
      Value<&R::title>("title"),
      Value<&R::subTitle>("subTitle"),
      Value<&R::year>("year"),
      Value<&R::area>("area"),
      Value<&R::plotType>("plotType"),
      Required<&R::author, ReadAuthor>("author"),
      Required<&R::actorList, ListIfArray<ReadActor>>("actorList"),
  };
  return Read(json, kFields);
}

}  // namespace

api::Reply<DramaDetailStruct> drama_parser::ReadDetail(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParseDetail",
      .data = Shape::kObject,
  };
  // The qualified name is needed: inside drama_parser a plain ReadDetail finds this function,
  // which takes the body, and hides the reader above. The same holds for ReadPlay, ReadSeasonList
  // and ReadDesc.
  return ReadReply(kRules, body, channel::ReadDetail);
}

api::Reply<PlayStruct> drama_parser::ReadPlay(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParsePlay",
      .data = Shape::kObject,
  };
  return ReadReply(kRules, body, channel::ReadPlay);
}

api::Reply<std::vector<QualityStruct>> drama_parser::ReadQualityList(std::string_view body) {
  // The member named here is the one that ReadQualities takes out of the data, so the two must be
  // renamed together.
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParseQualityList",
      .data = Shape::kObject,
      .member = "sortedItems",
      .bad_data = kKeyFailed,
  };
  return ReadReply(kRules, body, ReadQualities);
}

api::Reply<DownloadStruct> drama_parser::ReadDownloadSruct(std::string_view body) {
  // ReadDownload cannot report a bad m3u8 itself, since it falls back to defaults; the rules are
  // where this answer asks for one.
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParseDownloadSruct",
      .data = Shape::kObject,
      .member = "m3u8",
      .bad_data = kKeyFailed,
      .refusal_has_msg = false,
  };
  return ReadReply(kRules, body, ReadDownload);
}

api::Reply<SeasonListStruct> drama_parser::ReadSeasonList(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParseSeasonList",
      .data = Shape::kObject,
      .member = "dramaSeriesList",
      .bad_data = kKeyFailed,
      .refusal_has_msg = false,
  };
  return ReadReply(kRules, body, channel::ReadSeasonList);
}

api::Reply<DramaDescStruct> drama_parser::ReadDesc(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParseDesc",
      .data = Shape::kObject,
  };
  return ReadReply(kRules, body, channel::ReadDesc);
}

}  // namespace channel

namespace channel {

api::Reply<std::vector<RecommendAlbumStruct>> drama_parser::ReadRecommendDramaList(
    std::string_view body) {
  // These rules also give the member's shape, an array, as ReadRecommendations passes content
  // straight to ListOf.
  static constexpr ReplyRules kRules{
      .parser = "channel::drama_parser::ParseRecommendDramaList",
      .data = Shape::kObject,
      .member = "content",
      .member_shape = Shape::kArray,
      .bad_data = kKeyFailed,
      .refusal_has_msg = false,
  };
  return ReadReply(kRules, body, ReadRecommendations);
}

}  // namespace channel
