// A drama's page, its description and the addresses of its episodes.

#include <filesystem>

#include "tools/local_service/api/cards.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"
#include "tools/local_service/http/crypto.h"
#include "tools/local_service/site/subtitles.h"

namespace local_service {
namespace {

// An episode, and the secret that one answer's addresses are encrypted with.
struct Playback {
  // A reference, not a copy: the drama must outlive the playback.
  const Drama& drama;
  long long episode_id;
  // Made afresh for each playback that is built without one, as RequestedPlayback does. Stream
  // cuts 16 characters from position 4, so it has to hold at least 20.
  std::string sign = RandomHex(32);
};

// An empty episodeSid means the first episode. The check relies on the ids of a drama's episodes
// being consecutive: with a first id of 1000 and 24 episodes, 1000 to 1023 pass and 1024 is
// refused.
Playback RequestedPlayback(const Call& call) {
  const Drama& drama = call.DramaOf("dramaId");
  const long long first = demo::EpisodeId(drama.id, 1);
  const long long id = call.request.Param("episodeSid").empty() ? first : call.Number("episodeSid");
  if (id < first || id >= first + drama.episodes) throw Refusal{kUnknown, "剧集不存在"};
  return {drama, id};
}

bool MayPlay(const Call& call, const media::Quality& quality) {
  return !quality.vip || call.IsVip();
}

json::object Stream(const Call& call, const Playback& playback, const media::Quality& quality) {
  const std::string sid = std::to_string(playback.episode_id);
  // A video chosen in the scenario takes the place of the file for any drama and quality.
  const std::string file = call.state.scenario.episode_video.empty()
                               ? media::Episode(playback.drama, quality)
                               : media::kChosenEpisode;
  // The file depends on the drama and the quality but not on the episode, so the query is what
  // tells the addresses of two episodes apart.
  const std::string url = call.MediaUrl(file) + "?episode=" + sid;
  const bool playable = playback.drama.access == Access::kPlayable;
  // The key is part of the playback's sign, which WithRights sends as newSign; both must come from
  // the same Playback, or the client cannot decrypt the address. A drama that is not playable gets
  // an empty address, with the other fields still filled in.
  return {{"url", playable ? Encrypt(url, playback.sign.substr(4, 16), kStreamIv) : ""},
          {"currentQuality", quality.code},
          {"episodeSid", sid},
          {"mediaId", playback.episode_id},
          {"ptype", "qn"},
          {"commentRestricted", false}};
}

json::array Subtitles(const Call& call, const Playback& playback) {
  json::array tracks;
  // Tracks are listed only for the parameter value "3"; other requests get an empty array.
  if (call.request.Param("subtitle") != "3" || playback.drama.id == demo::kNoSubtitlesDrama) {
    return tracks;
  }
  // One index runs through the languages and the subtitle hosts, so hosts.subtitles needs an entry
  // for each language. Track ids start at 1.
  for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
    const Language& language = kLanguages[i];
    tracks.push_back(
        {{"id", i + 1},
         {"name", language.name},
         {"type", "srt"},
         {"size", SubtitleText(language).size()},
         {"path", call.state.hosts.subtitles[i] + SubtitlePath(language, playback.episode_id)}});
  }
  return tracks;
}

json::object WatchInfo(const Call& call, const Playback& playback) {
  const media::Quality& wanted = media::FindQuality(call.request.Param("quality"));
  // A quality reserved for members is not refused to others: they get the default one, and
  // currentQuality tells the client which it was.
  json::object stream =
      Stream(call, playback, MayPlay(call, wanted) ? wanted : media::kDefaultQuality);
  // Storing the length as milliseconds fixes the unit of openingLength, whatever unit the constant
  // has.
  const std::chrono::milliseconds preroll = demo::kPrerollLength;
  stream["openingLength"] = playback.drama.id == demo::kPrerollDrama ? preroll.count() : 0;
  stream["subtitle"] = Subtitles(call, playback);
  // The whole range is listed for everyone. For a viewer who is not a member, a members' quality
  // has canPlay false and canShowVip true.
  const auto item = [&](const media::Quality& quality) {
    return json::object{{"qualityDescription", quality.name},
                        {"qualityCode", quality.code},
                        {"canPlay", MayPlay(call, quality)},
                        {"canShowVip", quality.vip}};
  };
  return {{"m3u8", std::move(stream)}, {"sortedItems", ToArray(media::kQualities, item)}};
}

// What the page and the play answer both carry beside the stream.
json::object WithRights(json::object answer, const Call& call, const Playback& playback) {
  // Must be the sign of the playback whose addresses are in the answer.
  answer["newSign"] = playback.sign;
  answer["privilege"] = call.IsVip();
  // The trial is added only on request, for a drama with long episodes and a viewer who is not a
  // member. It goes to Stream directly, without MayPlay, and is encrypted with the same sign as
  // the main stream.
  if (call.request.Param("tria4k") == "1" && playback.drama.long_episodes && !call.IsVip()) {
    answer["tria4kPlayInfo"] = Stream(call, playback, media::kTrialQuality);
  }
  return answer;
}

json::object DramaInfo(const Call& call, const Drama& drama) {
  const std::string poster = call.MediaUrl(media::Poster(drama));
  return {{"dramaId", drama.id},
          {"title", drama.title},
          {"subtitle", drama.tagline},
          {"cover", poster},
          {"cover3Url", poster},
          {"imageList", ImageList(call, drama)},
          {"playStatus", PlayStatus(drama)},
          {"seasonNo", 1},
          {"score", drama.score},
          {"year", Year(call, drama)},
          {"area", drama.area},
          {"plotType", PlotType(drama)},
          {"dramaType", drama.kind.code},
          {"feeMode", FeeMode(drama)},
          {"cornerMark", CornerMark(drama)},
          {"enable", true}};
}

// From a few characters to more than a line of the panel holds.
std::string EpisodeTitle(const Drama& drama, int number) {
  constexpr const char* kTitles[] = {"序章",
                                     "迟到的信",
                                     "雨夜里的不速之客",
                                     "她在天台上等了整整十年的那通电话",
                                     "十二封信",
                                     "所有人都说那只是传闻，只有她相信自己亲眼所见的那一晚",
                                     "回声"};
  // Titles start over after the seventh: episode 8 is called the same as episode 1.
  if (drama.id == demo::kTitledEpisodesDrama) return kTitles[(number - 1) % std::size(kTitles)];
  // A single episode is labelled as the main feature; the episodes of other dramas have no title.
  return drama.episodes == 1 ? "正片" : "";
}

json::array Episodes(const Drama& drama) {
  json::array episodes;
  // Access is part of the loop condition, so a drama that cannot be played has an empty list even
  // if it counts episodes.
  for (int number = 1; drama.access == Access::kPlayable && number <= drama.episodes; ++number) {
    const long long id = demo::EpisodeId(drama.id, number);
    episodes.push_back({{"id", id},
                        {"sid", std::to_string(id)},
                        {"episodeNo", number},
                        {"feeMode", FeeMode(drama)},
                        {"title", EpisodeTitle(drama, number)}});
  }
  return episodes;
}

json::value DramaPage(const Call& call) {
  const Playback playback = RequestedPlayback(call);
  const Drama& drama = playback.drama;
  json::array trailers;
  // Released dramas take kReleasedDramas consecutive ids from kFreeDrama on, so an id past them is
  // an upcoming one.
  const bool upcoming = drama.id >= demo::kFreeDrama + demo::kReleasedDramas;
  // A refused drama has no trailers even when it is upcoming, because access is tested first.
  const int trailer_count = drama.access == Access::kRefused ? 0
                            : upcoming                       ? demo::kUpcomingTrailers
                                                             : 1;
  for (int number = 1; number <= trailer_count; ++number) {
    trailers.push_back(Trailer(call, drama, number));
  }
  // playRestricted is the numeric value of Access, so renumbering that enum changes what the
  // client receives.
  const json::object authority{{"playRestricted", static_cast<int>(drama.access)},
                               {"shareRestricted", false},
                               {"commentRestricted", false},
                               {"downloadRestricted", drama.access != Access::kPlayable}};
  // WatchInfo and WithRights get the same playback, which keeps the encrypted address and newSign
  // together.
  return WithRights({{"authorityInfo", authority},
                     {"watchInfo", WatchInfo(call, playback)},
                     {"dramaInfo", DramaInfo(call, drama)},
                     {"episodeList", Episodes(drama)},
                     {"trailerList", std::move(trailers)}},
                    call, playback);
}

json::value PlayData(const Call& call) {
  const Playback playback = RequestedPlayback(call);
  // The fields that DramaPage nests under "watchInfo" stand at the top level here.
  return WithRights(WatchInfo(call, playback), call, playback);
}

json::array Cast(const Call& call, const Drama& drama) {
  constexpr const char* kActors[] = {"沈砚舟", "温知夏", "陆青禾", "顾南乔", "江予白", "许照野",
                                     "林见鹿", "苏晚棠", "程未央", "叶听澜", "祁望舒"};
  constexpr const char* kRoles[] = {"阿远", "小满", "老周", "青姨", "十七"};
  json::array cast;
  for (int place = 0; place < std::ssize(kRoles); ++place) {
    // Steps of three through eleven actors give the five roles five different actors. Drama 100
    // gets 1, 4, 7, 10 and 2.
    const int actor = (drama.id + place * 3) % std::ssize(kActors);
    // Id, name and avatar all follow from the actor's index, so an actor looks the same in each
    // drama. Ids start at 1.
    cast.push_back({{"id", actor + 1},
                    {"chineseName", kActors[actor]},
                    {"headUrl", call.MediaUrl(media::Avatar(actor))},
                    {"roleName", kRoles[place]},
                    {"mainActor", place < 2}});
  }
  return cast;
}

json::value Introduction(const Call& call) {
  const Drama& drama = call.DramaOf("dramaId");
  const json::object author{
      {"id", 1}, {"nickName", "演示片库"}, {"headImgUrl", call.MediaUrl(media::Avatar(0))}};
  return {
      {"dramaId", drama.id},         {"title", drama.title},      {"subTitle", drama.tagline},
      {"intro", Synopsis(drama)},    {"year", Year(call, drama)}, {"area", drama.area},
      {"plotType", PlotType(drama)}, {"author", author},          {"actorList", Cast(call, drama)}};
}

// The first three dramas of a scene count as the seasons of one series; in the scene of
// kEightSeasonsDrama the first eight do, of which the last is still to come.
json::value Seasons(const Call& call) {
  const Drama& drama = call.DramaOf("dramaId");
  // The result of FindDrama is dereferenced at once, so kEightSeasonsDrama must be in the
  // catalogue.
  const int seasons =
      drama.scene == FindDrama(demo::kEightSeasonsDrama)->scene ? demo::kSeasonsOfSeries : 3;
  const auto related = [&](const Drama& other) {
    // Both dramas have to lie within the series. With three seasons, variant 1 finds variants 0, 1
    // and 2, while variant 4 finds nothing, not even itself.
    return other.scene == drama.scene && std::max(other.variant, drama.variant) < seasons;
  };
  // Variants count from 0 and seasons from 1, hence the added one.
  const auto season = [](const Drama* other) {
    return json::object{{"dramaId", other->id},
                        {"seriesName", "第" + std::to_string(other->variant + 1) + "季"}};
  };
  return {{"dramaId", drama.id},
          {"dramaSeriesList", ToArray(Select(AllDramas(), related), season)}};
}

json::value Recommendations(const Call& call) {
  const Drama& drama = call.DramaOf("dramaId");
  const auto similar = [&](const Drama& other) {
    // Sharing either of the first two genres is enough. Both are read without a check, so a drama
    // needs at least two.
    return other.id != drama.id &&
           (other.HasGenre(drama.genres[0]) || other.HasGenre(drama.genres[1]));
  };
  const Selection dramas = Select(ReleasedDramas(), similar, Order::kScore);
  // The page is fixed at the twelve best by score, and no total is sent.
  return json::object{{"content", Cards(call, Page(1, 12).Of(dramas))}};
}

json::object QualityItem(const Call& call, const media::Quality& quality) {
  return {{"qualityDescription", quality.name},
          {"qualityCode", quality.code},
          {"canPlay", MayPlay(call, quality)},
          {"canShowVip", quality.vip}};
}

json::value QualityPriority(const Call& call) {
  // The drama found is not used further; the list of qualities depends on the viewer alone.
  call.DramaOf("seasonId");
  return {{"sortedItems", ToArray(media::kQualities, [&](const auto& quality) {
             return QualityItem(call, quality);
           })}};
}

// One file of the episode, never a playlist: what a download stores is what plays.
std::string DownloadFile(const Call& call, const Drama& drama, const media::Quality& quality) {
  // A size set in the scenario goes before the drama's own file: 50 gives "videos/sized-50.mp4".
  // DownloadSize must be given the same number, so that the size matches the name.
  if (call.state.scenario.download_mib > 0) {
    return "videos/sized-" + std::to_string(call.state.scenario.download_mib) + ".mp4";
  }
  return drama.long_episodes ? media::LongVideo(quality) : media::Clip(drama.scene, quality);
}

std::uintmax_t DownloadSize(const std::string& file, int mib) {
  // The cast comes before the shift because 2048 MiB, 2^31 bytes, would no longer fit an int. A
  // value of 50 gives 52428800.
  if (mib > 0) return static_cast<std::uintmax_t>(mib) << 20;
  std::error_code error;
  // With the error code a missing file does not throw; its size is then reported as 0.
  const std::uintmax_t size = std::filesystem::file_size(media::Folder() / file, error);
  return error ? 0 : size;
}

// Members only. The address is signed like the service's storage, so that it ends in a query.
json::value DownloadAddress(const Call& call) {
  // Membership is tested before the drama and the episode are looked at, so others get this
  // refusal whatever they ask for. It also means that MayPlay is not needed for the quality below.
  if (!call.IsVip()) throw Refusal{kMembersOnly, "开通会员后可下载"};
  const Drama& drama = call.DramaOf("seasonId");
  const long long first = demo::EpisodeId(drama.id, 1);
  const long long id = call.Number("episodeSid");
  // Unlike playing, downloading has no fallback to the first episode and refuses a drama that is
  // not playable.
  if (drama.access != Access::kPlayable || id < first || id >= first + drama.episodes) {
    throw Refusal{kUnknown, "剧集不可下载"};
  }
  const media::Quality& quality = media::FindQuality(call.request.Param("quality"));
  const std::string sign = RandomHex(32);
  const std::string file = DownloadFile(call, drama, quality);
  // The sign in this query is a random value of its own. The one sent as newSign is where the key
  // for the address comes from.
  const std::string url =
      call.MediaUrl(file) + "?episode=" + std::to_string(id) + "&sign=" + RandomHex(16);
  return {{"m3u8",
           {{"url", Encrypt(url, sign.substr(4, 16), kStreamIv)},
            {"currentQuality", quality.code},
            {"size", std::to_string(DownloadSize(file, call.state.scenario.download_mib))},
            {"mediaId", id},
            {"ptype", "mp4"}}},
          {"newSign", sign}};
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/app/drama/download", DownloadAddress, Needs::kSignature},
    {"GET", "/watch/v4/priority_video_quality/get_priority_video_quality_config", QualityPriority},
    {"GET", "/app/drama/page", DramaPage, Needs::kSignature},
    {"GET", "/app/drama/play", PlayData, Needs::kSignature},
    {"GET", "/drama/detail/intro", Introduction},
    {"GET", "/drama/detail/secondary", Seasons},
    {"GET", "/drama/detail/recommend", Recommendations},
    {"GET", "/drama/comment/status/report", [](const Call&) { return json::value(); }},
};

}  // namespace

std::span<const Endpoint> PlayEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
