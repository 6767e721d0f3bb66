// Search: the plain search of edition B, the mixed search of edition A, and the hot-search list.

#include "tools/local_service/api/cards.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"

namespace local_service {
namespace {

constexpr char kEm[] = "<em>";
constexpr char kEmEnd[] = "</em>";

// An empty part counts as not contained, although find would report it at position 0. A search
// without words therefore matches no title and no description, instead of every drama.
bool Contains(std::string_view text, std::string_view part) {
  return !part.empty() && text.find(part) != text.npos;
}

bool InTitle(const Drama& drama, std::string_view words) {
  return Contains(drama.title, words);
}

// What a search finds besides titles.
bool InDescription(const Drama& drama, std::string_view words) {
  // Title, tagline, kind and area match on any part of the text, but a genre must equal the words
  // whole: "悬疑" finds a genre, "悬" alone does not.
  return Contains(drama.tagline, words) || Contains(drama.kind.name, words) ||
         Contains(drama.area, words) || drama.HasGenre(words);
}

// The title with the searched words marked, as the service's search engine does.
std::string Marked(std::string_view title, std::string_view words) {
  std::string marked;
  std::size_t from = 0;
  // The test for empty words also ends the loop: find would go on returning the same position for
  // them, and `from` would never advance. Matches don't overlap, because each search starts behind
  // the last one. "千灯照夜阑" with "灯" becomes "千<em>灯</em>照夜阑".
  for (auto at = title.find(words); !words.empty() && at != title.npos;
       at = title.find(words, from)) {
    marked.append(title.substr(from, at - from)).append(kEm).append(words).append(kEmEnd);
    from = at + words.size();
  }
  // Adds what follows the last match, or the whole title if nothing matched. `from` is at most the
  // title's length, so substr can't throw.
  return marked.append(title.substr(from));
}

// Opaque to the client, and full of what a careless query would break on.
std::string Cursor(const Drama& drama) {
  // Heat 9860 and id 1001 give [9860,"1001 #&"]. The id makes the cursor unique. A client that
  // puts it into a URL must escape it, since a bare & or # would cut the value short, and After
  // would then take it for unknown and start again from the first hit.
  return "[" + std::to_string(drama.heat) + ",\"" + std::to_string(drama.id) + " #&\"]";
}

// The hits after the one that `cursor` names; all of them for an empty or unknown cursor.
std::span<const Drama* const> After(const Selection& hits, const std::string& cursor) {
  // Nothing is parsed: the cursor of each hit is built anew and compared as a whole string. The
  // result is a view into `hits`, which must outlive it. A cursor that names the last hit gives an
  // empty span, which is how paging ends.
  const auto named = std::ranges::find(hits, cursor, [](const Drama* d) { return Cursor(*d); });
  if (named == hits.end()) return hits;
  return std::span(hits).subspan(named - hits.begin() + 1);
}

// Passing empty words leaves the title unmarked, which the callers use for dramas that the words
// did not find. "search_after" is the cursor of this very hit, so a client continues from the last
// hit it received.
json::object Hit(const Call& call, const Drama& drama, std::string_view words) {
  const std::string poster = call.MediaUrl(media::Poster(drama));
  json::array special;
  for (const json::value& tag : SpecialTags(drama)) {
    // The size before the insertion numbers the tags from 1.
    special.push_back({{"id", special.size() + 1}, {"name", tag}});
  }
  json::array genres(drama.genres.begin(), drama.genres.end());
  return {{"id", drama.id},
          {"title", Marked(drama.title, words)},
          {"subtitle", drama.tagline},
          {"cat", std::string(drama.genres[0]) + "," + std::string(drama.genres[1])},
          {"classify", drama.kind.name},
          {"area", drama.area},
          {"year", std::to_string(Year(call, drama))},
          {"description", Synopsis(drama)},
          {"cover", poster},
          {"cover3", poster},
          {"cornerMark", CornerMark(drama)},
          {"tag_special", std::move(special)},
          {"tagList", std::move(genres)},
          {"search_after", Cursor(drama)}};
}

json::array Hits(const Call& call, std::span<const Drama* const> dramas, std::string_view words) {
  return ToArray(dramas, [&](const Drama* drama) { return Hit(call, *drama, words); });
}

// Keywords that carry a VIP reward, so that its pop-up can be seen.
json::object ActivityTips(std::string_view words) {
  // These defaults stand for keywords without a tip. The first branch that fits wins, so words
  // that hold both the reward keyword and the activity keyword bring only the reward.
  // "activityTipsTitle" exists for "ACTIVITY" alone.
  json::object tips{{"activityType", "VIP"}, {"tipsType", "NO"}, {"vipDay", 0}};
  if (Contains(words, demo::kRewardKeyword)) {
    tips["tipsType"] = "SUCCESS";
    tips["vipDay"] = demo::kRewardDays;
  } else if (Contains(words, demo::kReceivedRewardKeyword)) {
    tips["tipsType"] = "RECEIVED";
  } else if (Contains(words, demo::kActivityKeyword)) {
    tips["tipsType"] = "ACTIVITY";
    tips["activityTipsTitle"] = "会员狂欢节火热进行中";
  }
  return tips;
}

std::string Keywords(const Call& call) {
  std::string words = call.request.Param("keywords");
  // Both searches read their words here, so a refused keyword ends the request before any drama is
  // selected.
  if (Contains(words, demo::kRefusedKeyword)) throw Refusal{kBadRequest, "搜索词不合规"};
  return words;
}

std::size_t PageSize(const Call& call) {
  const long long size = call.Number("size");
  // The check comes before the cast, because a negative number would turn into a huge size_t.
  // Callers still limit the result to the hits that are left, as span::first must not get more
  // than there are.
  if (size < 1 || size > 100) throw Refusal{kBadRequest, "size"};
  return static_cast<std::size_t>(size);
}

json::value Search(const Call& call) {
  const std::string words = Keywords(call);
  const auto fits = [&](const Drama& d) { return InTitle(d, words) || InDescription(d, words); };
  // After returns a view of this selection, so it has to stay a named local until Hits has built
  // the JSON.
  const Selection hits = Select(ReleasedDramas(), fits, Order::kHeat);
  const auto rest = After(hits, call.request.Param("search_after"));
  const std::string cursor = call.request.Param("search_after");
  // The tips go with the first page only. Later pages, which have a cursor, carry an empty object
  // in their place.
  return {{"searchDramaList", Hits(call, rest.first(std::min(rest.size(), PageSize(call))), words)},
          {"activityTips", cursor.empty() ? ActivityTips(words) : json::object{}}};
}

// The dramas that count as one series: `count` released ones from `first` on.
json::array SeriesSeasons(const Call& call, const Drama& first, int count) {
  json::array seasons;
  const auto released = ReleasedDramas();
  for (int i = 0; i < count; ++i) {
    // Seasons wrap round at the end of the released dramas: for id 1080 the position is 79, so the
    // sixth season is (79 + 5) % 84 = 0, the drama 1001. `first` must have an id from kFreeDrama
    // up, or the unsigned remainder would pick an unrelated drama.
    const Drama& drama = released[(first.id - demo::kFreeDrama + i) % released.size()];
    seasons.push_back(Hit(call, drama, {}));
  }
  return seasons;
}

// `count` is reported as given, and 0 is allowed: MixedSearch uses it for recommendations, which
// list no seasons. Only a count of 1 makes the series standalone.
json::object Series(const Call& call, const Drama& first, int count, bool with_seasons) {
  json::object series{{"id", first.id},           {"name", std::string(first.title) + "系列"},
                      {"count", count},           {"playCount", first.heat},
                      {"standalone", count == 1}, {"deleted", false}};
  if (with_seasons) series["seasonList"] = SeriesSeasons(call, first, count);
  return series;
}

// The drama that every mixed search promotes above the related ones.
const Drama& Promoted() {
  // front() needs at least one released drama. The reference stays valid after the temporary
  // selection is gone, since the selection holds pointers into the static catalogue.
  return *Select(ReleasedDramas(), {}, Order::kScore).front();
}

// Exact hits first, then everything else the words describe, then dramas of the same genres.
json::value MixedSearch(const Call& call) {
  const std::string words = Keywords(call);
  const Selection exact =
      Select(ReleasedDramas(), [&](const Drama& d) { return InTitle(d, words); });
  // At most three exact hits stay on top; the rest are left to `related`, which accepts them by
  // title. "灯" is in four released titles, so three become precise and the fourth appears among
  // the fuzzy ones.
  const Selection precise(exact.begin(), exact.begin() + std::min<std::size_t>(exact.size(), 3));
  const auto related = [&](const Drama& drama) {
    // Compares addresses, which works because both selections point into the same catalogue array.
    // It keeps a precise hit from showing up a second time below.
    if (std::ranges::count(precise, &drama)) return false;
    if (InTitle(drama, words) || InDescription(drama, words)) return true;
    // Without a precise hit this is false for every drama, and only matches by the words
    // themselves remain.
    return std::ranges::any_of(precise, [&](const Drama* hit) {
      return drama.HasGenre(hit->genres[0]) || drama.HasGenre(hit->genres[1]);
    });
  };
  const Selection fuzzy = Select(ReleasedDramas(), related, Order::kHeat);

  // Every next page opens with the last hit of the page before, as the real engine sometimes does.
  const std::string cursor = call.request.Param("searchAfter");
  auto rest = After(fuzzy, cursor);
  // A rest shorter than the whole list means that the cursor was found, so there is an element
  // before rest.data() to step back to. With a size of 20, the first page holds hits 1 to 20 and
  // the second 20 to 39. After the last hit the rest stays empty, so that the client can see the
  // end.
  if (!cursor.empty() && rest.size() < fuzzy.size() && !rest.empty()) {
    rest = std::span(rest.data() - 1, rest.size() + 1);
  }
  const std::size_t size = PageSize(call);
  json::object data{
      {"fuzzySeasonList", Hits(call, rest.first(std::min(rest.size(), size)), words)}};
  // Precise hits, tips, series and the promotion belong to the first page alone.
  if (!cursor.empty()) return data;

  data["seasonList"] = Hits(call, precise, words);
  data["activityTips"] = ActivityTips(words);
  // Everything below reads precise[0], so a search without exact hits has to stop here.
  if (precise.empty()) return data;
  // The first exact hit leads a series of 12 seasons and the second one of 4. A third exact hit
  // gets no series.
  json::array series{Series(call, *precise[0], 12, true)};
  json::array recommend{Series(call, *precise[0], 0, false)};
  if (precise.size() > 1) {
    series.push_back(Series(call, *precise[1], 4, true));
    recommend.push_back(Series(call, *precise[1], 0, false));
  }
  data["seriesList"] = std::move(series);
  data["preciseRecommendList"] = std::move(recommend);
  const Drama& promoted = Promoted();
  json::object promotion = Hit(call, promoted, {});
  // This text carries its own marks, set by hand; the title comes from a Hit with empty words and
  // has none.
  promotion["recommendInfo"] = std::string(kEm) + "编辑精选" + kEmEnd + "：" +
                               std::string(promoted.tagline) + "，" + kEm + "不容错过" + kEmEnd;
  data["preciseOperationRecommend"] = std::move(promotion);
  return data;
}

// Fifteen dramas that share a genre with the one asked about. The promoted one is shown apart.
json::value SearchRecommend(const Call& call) {
  const Drama& drama = call.DramaOf("dramaId");
  const auto fits = [&](const Drama& other) {
    return other.id != drama.id && other.id != Promoted().id &&
           (other.HasGenre(drama.genres[0]) || other.HasGenre(drama.genres[1]));
  };
  Selection related = Select(ReleasedDramas(), fits, Order::kHeat);
  // Taking the minimum means that resize only ever shrinks the list. Otherwise a short selection
  // would be filled up with null pointers, which Hits dereferences.
  related.resize(std::min<std::size_t>(related.size(), 15));
  json::array hits = Hits(call, related, {});
  for (std::size_t i = 0; i < hits.size(); ++i) {
    // Gives the second hit and every third one after it the extra line, so that a list shows
    // entries both with and without it.
    if (i % 3 == 1)
      hits[i].as_object()["recommendInfo"] = "看过《" + std::string(drama.title) + "》的人也在看";
  }
  return hits;
}

json::value HotSearches(const Call& call) {
  const Selection dramas = Select(ReleasedDramas(), {}, Order::kHeat);
  const Page page(call.Number("pageNum"), call.Number("pageSize"));
  int rank = 0;
  const auto entry = [&](const Drama* drama) {
    // `rank` counts the entries of this page from 1. It depends on `entry` being called once for
    // each drama, in their order.
    ++rank;
    // Age 0 takes precedence over the rank: such a drama is "NEW" even at rank 2, where others get
    // "RISE". Ranks 6 and 10 are the next to rise. A heat of 9860 is shown as 29580 searchers.
    json::object item{{"dramaId", drama->id},
                      {"title", drama->title},
                      {"shortDesc", drama->tagline},
                      {"cover", call.MediaUrl(media::Poster(*drama))},
                      {"sortValue", std::to_string(drama->heat * 3) + "人在搜"},
                      {"markType", drama->age == 0 ? "NEW"
                                   : rank % 4 == 2 ? "RISE"
                                                   : ""},
                      {"specialTagList", SpecialTags(*drama)}};
    // An item has one of the two keys and never both. Rank 3 gets "firstThreeDaysStr", while rank
    // 1 gets "topDaysStr" with 1 + 2 = 3 days.
    item[rank % 3 == 0 ? "firstThreeDaysStr" : "topDaysStr"] =
        rank % 3 == 0 ? "上线三天" : "霸榜" + std::to_string(rank + 2) + "天";
    return item;
  };
  return page.Wrap("content", ToArray(page.Of(dramas), entry), dramas.size());
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/search/content", Search},
    {"GET", "/search/comprehensive/precise-mixed", MixedSearch},
    {"GET", "/search/comprehensive/recommend", SearchRecommend},
    {"GET", "/top/winZelk/drama/list", HotSearches},
};

}  // namespace

std::span<const Endpoint> SearchEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
