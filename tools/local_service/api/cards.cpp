/*
 * Picks dramas from the catalogue and describes them as the JSON that several endpoints share.
 * Select filters and sorts into pointers to the caller's dramas, Cards turns such a selection into
 * an array, and Card fills one record from the small text and tag helpers. Texts depend only on
 * the drama, while media URLs, the year and the favourite mark also depend on the Call.
 */
#include "tools/local_service/api/cards.h"

#include <cmath>

#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"

namespace local_service {
namespace {

// The sort is ascending, so heat and score are negated to put the highest first. Age is not: the
// smallest age is the newest.
double SortKey(const Drama& drama, Order order) {
  switch (order) {
    case Order::kHeat:
      return -drama.heat;
    case Order::kScore:
      return -drama.score;
    case Order::kNewest:
      return drama.age;
    case Order::kCatalogue:
      break;
  }
  return drama.id;
}

}  // namespace

Selection Select(std::span<const Drama> dramas, const Filter& filter, Order order) {
  Selection selection;
  for (const Drama& drama : dramas) {
    if (!filter || filter(drama)) selection.push_back(&drama);
  }
  // Stable, so dramas with equal keys keep the order in which they were passed in.
  std::ranges::stable_sort(selection, {},
                           [&](const Drama* drama) { return SortKey(*drama, order); });
  return selection;
}

int Year(const Call& call, const Drama& drama) {
  // Age counts back from the year of the service's clock, so a shifted clock moves the years of
  // all dramas with it.
  return static_cast<int>(call.Date().year()) - drama.age;
}

std::string ScoreText(const Drama& drama) {
  // Rounds to whole tenths before splitting, so the carry reaches the integer part: 8.96 becomes
  // 90 tenths and prints as "9.0".
  const long tenths = std::lround(drama.score * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string PlotType(const Drama& drama) {
  return std::string(drama.genres[0]) + "/" + std::string(drama.genres[1]);
}

std::string Synopsis(const Drama& drama) {
  constexpr const char* kOpenings[] = {"一封迟到多年的信，把几个素不相识的人引向同一个地方。",
                                       "平静的生活被一位不速之客打破，尘封的往事随之浮出水面。",
                                       "为了兑现年少时的约定，两个性格迥异的人不得不结伴同行。",
                                       "一次偶然的发现，让原本打算离开的人决定再多留七天。",
                                       "所有人都说那只是传闻，只有她相信自己亲眼所见。"};
  constexpr const char* kEndings[] = {"越接近答案，他们越明白真正要寻找的是什么。",
                                      "在一次次选择与告别之间，每个人都找到了自己的方向。",
                                      "当最后一块拼图归位，故事才刚刚开始。"};
  // Id and variant pick the sentences, so a drama reads the same on every request. Id 7 takes the
  // third opening, as 7 % 5 is 2.
  return std::string(drama.tagline) + "。" + kOpenings[drama.id % std::size(kOpenings)] +
         kEndings[drama.variant % std::size(kEndings)];
}

std::string PlayStatus(const Drama& drama) {
  if (drama.access != Access::kPlayable) return "敬请期待";
  if (drama.episodes == 1) return "正片";
  // Age 0 means that the drama is still running: 24 episodes read "更新至24集", and "全24集" from age 1
  // on.
  return (drama.age == 0 ? "更新至" : "全") + std::to_string(drama.episodes) + "集";
}

const char* FeeMode(const Drama& drama) {
  return drama.vip ? "vip" : "free";
}

const char* CornerMark(const Drama& drama) {
  return drama.ultra_hd ? "4K" : "";
}

json::array SpecialTags(const Drama& drama) {
  json::array tags;
  if (drama.exclusive) tags.emplace_back("独播");
  if (drama.score >= 9) tags.emplace_back("口碑佳作");
  if (drama.heat >= 8000) tags.emplace_back("热议中");
  return tags;
}

json::array ImageList(const Call& call, const Drama& drama) {
  json::array images;
  images.push_back({{"url", call.MediaUrl(media::Still(drama))},
                    {"width", media::kStillSize.width},
                    {"height", media::kStillSize.height}});
  return images;
}

std::string SeasonLink(const Drama& drama) {
  return "zelkjump://season?seasonId=" + std::to_string(drama.id);
}

json::object Card(const Call& call, const Drama& drama) {
  const std::string poster = call.MediaUrl(media::Poster(drama));
  return {{"dramaId", drama.id},
          {"title", drama.title},
          {"subTitle", drama.tagline},
          {"shortDesc", drama.tagline},
          {"coverUrl", poster},
          {"cover3Url", poster},
          {"imageList", ImageList(call, drama)},
          {"dramaType", drama.kind.code},
          {"feeMode", FeeMode(drama)},
          {"cornerMark", CornerMark(drama)},
          {"year", std::to_string(Year(call, drama))},
          {"plotTypeList", json::array(drama.genres.begin(), drama.genres.end())},
          {"normalLabelList", SpecialTags(drama)},
          {"episodeCount", drama.episodes},
          {"score", drama.score},
          {"seasonNo", 1},
          {"favorite", call.IsFavorite(drama.id)}};
}

json::array Cards(const Call& call, std::span<const Drama* const> dramas) {
  return ToArray(dramas, [&](const Drama* drama) { return Card(call, *drama); });
}

json::object Trailer(const Call& call, const Drama& drama, int number) {
  constexpr const char* kKinds[] = {"先导预告", "正式预告", "终极预告"};
  // Trailers count down from episode number 99, so their ids stay apart from those of real
  // episodes as long as a drama has fewer episodes than that. Numbers start at 1, since 0 would
  // index before kKinds; number 4 takes the first kind again.
  const long long id = demo::EpisodeId(drama.id, 100 - number);
  return {
      {"id", id},
      {"videoId", id},
      {"videoType", "TRAILER"},
      {"title", "《" + std::string(drama.title) + "》" + kKinds[(number - 1) % std::ssize(kKinds)]},
      {"url", call.MediaUrl(media::Clip(drama.scene, media::kDefaultQuality))},
      {"cover", call.MediaUrl(media::Still(drama))},
      {"duration", "00:" + std::to_string(demo::kShortLength.count())}};
}

}  // namespace local_service
