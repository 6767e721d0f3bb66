// The rank lists, the category page and search suggestions.

#include <boost/json/parse.hpp>

#include "tools/local_service/api/cards.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/text.h"

namespace local_service {
namespace {

// Serves the rank lists, the category page and search suggestions from the catalogue and stores
// nothing. The list handlers state which dramas fit and in what Order, let Select apply both, cut
// a Page and turn it into JSON. The tables serve both directions: RankHome hands out tag ids that
// RankEntries takes apart again, and FilterRows offers the codes that FilterSearch matches. A
// change to a table's codes or ids therefore changes what clients must send back.
struct RankList {
  int id;
  std::string_view name;
  std::string_view sort_type;
  std::string_view rules;
  Order order;
  // Makes the text sent as sortValue. It is chosen apart from the order, so a list can sort by one
  // thing and show another, as the newest-first list does with its rise.
  std::string (*value)(const Drama&);
  // Called for each request to get the dramas the list draws from.
  std::span<const Drama> (*dramas)() = ReleasedDramas;
  // An upper bound that is itself left out: a limit of 8000 admits a heat of 7999 but not 8000.
  int heat_limit = std::numeric_limits<int>::max();
};

std::string HeatText(const Drama& drama) {
  return std::to_string(drama.heat);
}

// A fraction, which the client shows as a percentage.
std::string RiseText(const Drama& drama) {
  // Adding 1 to the age avoids dividing by zero for a drama of age 0. A heat of 9000 at age 2
  // gives 3000, then 0.75.
  return std::to_string(drama.heat / (drama.age + 1) / 4000.0);
}

// RankEntries takes the first row whose id matches, so the ids must differ.
constexpr RankList kRankLists[] = {
    {101, "热播榜", "HOT", "按实时播放热度排序，每小时更新", Order::kHeat, HeatText},
    {102, "热搜榜", "SEARCH", "按近三日搜索次数排序", Order::kHeat, HeatText, ReleasedDramas, 8000},
    {103, "高分榜", "SCORE", "按观众评分排序，每日更新", Order::kScore, ScoreText},
    {104, "飙升榜", "NORMAL", "新片优先，显示热度涨幅", Order::kNewest, RiseText},
    {105, "冷门佳作榜", "MINORITY", "看过的人不多，都说好", Order::kScore, ScoreText,
     ReleasedDramas, 5500},
    {106, "期待榜", "POPULARITY", "按预约人数排序", Order::kHeat, HeatText, UpcomingDramas},
};

// A tag's id is 10 times that of its list, plus its place here.
constexpr Kind kRankTags[] = {{"", "总榜"}, kKinds[0], kKinds[1], kKinds[2]};

json::value RankHome(const Call&) {
  return json::object{{"containerList", ToArray(kRankLists, [](const RankList& list) {
                         // Runs on from tag to tag through the lambda's reference, so the tags
                         // must be visited in table order. List 103 gets 1030 to 1033.
                         int id = list.id * 10;
                         const auto tag = [&](const Kind& kind) {
                           return json::object{{"id", id++},
                                               {"name", kind.name},
                                               {"type", list.sort_type},
                                               {"showRules", list.rules}};
                         };
                         return json::object{{"id", list.id},
                                             {"name", list.name},
                                             {"topList", ToArray(kRankTags, tag)}};
                       })}};
}

json::object RankEntry(const Call& call, const RankList& list, const Drama& drama) {
  // The fields set below replace any of the same name from the card.
  json::object entry = Card(call, drama);
  entry["cover"] = call.MediaUrl(media::Poster(drama));
  entry["description"] = Synopsis(drama);
  entry["specialTagList"] = SpecialTags(drama);
  entry["sortType"] = list.sort_type;
  entry["sortValue"] = list.value(drama);
  entry["total"] = drama.episodes;
  return entry;
}

json::value RankEntries(const Call& call) {
  const long long id = call.Number("topId");
  // Undoes the numbering of RankHome: 1032 is list 103 and place 2, which is kKinds[1]. One digit
  // for the place leaves room for ten tags.
  const RankList* list = std::ranges::find(kRankLists, id / 10, &RankList::id);
  // Places past the last tag, such as 1034, are refused, which keeps the index below within
  // kRankTags.
  if (list == std::end(kRankLists) || id % 10 >= std::ssize(kRankTags)) {
    throw Refusal{kUnknown, "榜单不存在"};
  }
  const std::string_view kind = kRankTags[id % 10].code;
  const auto fits = [&](const Drama& drama) {
    // The first tag has an empty code and takes dramas of every kind.
    return drama.heat < list->heat_limit && (kind.empty() || drama.kind.code == kind);
  };
  const Selection dramas = Select(list->dramas(), fits, list->order);
  const Page page(call.Number("pageNum"), call.Number("pageSize"));
  const auto entry = [&](const Drama* drama) { return RankEntry(call, *list, *drama); };
  // The total counts all dramas that fit, not only those on the page.
  return page.Wrap("content", ToArray(page.Of(dramas), entry), dramas.size());
}

constexpr struct Sorting {
  std::string_view code;
  std::string_view name;
  Order order;
} kSortings[] = {{"hot", "最热", Order::kHeat},
                 {"new", "最新", Order::kNewest},
                 {"score", "高分", Order::kScore}};

// The pointer to a member lets one test in FilterSearch serve every label, so a new label needs
// only a row and a bool in Drama.
constexpr struct Label {
  std::string_view code;
  std::string_view name;
  bool Drama::*flag;
} kLabels[] = {{"4k", "4K", &Drama::ultra_hd},
               {"exclusive", "独播", &Drama::exclusive},
               {"vip", "会员专享", &Drama::vip}};

json::object Option(std::string_view name, std::string_view value) {
  return {{"displayName", name}, {"value", value}};
}

// Takes any table whose rows have a name and a code, which Sorting, Label and Kind share.
template <typename Table>
json::array CodedOptions(const Table& table) {
  return ToArray(table, [](const auto& row) { return Option(row.name, row.code); });
}

// An option for each value that a released drama has, in the order of their first appearance.
template <typename ValueOf>
json::array OptionsInUse(Order order, const ValueOf& value_of) {
  json::array options;
  for (const Drama* drama : Select(ReleasedDramas(), {}, order)) {
    const std::string value(value_of(*drama));
    const json::value option = Option(value, value);
    // Searches what is already listed instead of using a set, since the order of first appearance
    // must be kept.
    if (std::find(options.begin(), options.end(), option) == options.end())
      options.push_back(option);
  }
  return options;
}

json::value FilterRows(const Call& call) {
  json::array rows;
  const auto add = [&](const char* type, json::array options, std::string_view all = {}) {
    // The leading option has an empty value, which FilterSearch reads as no restriction. The rows
    // for sorting and labels go without one.
    if (!all.empty()) options.insert(options.begin(), Option(all, ""));
    rows.push_back({{"filterType", type}, {"dramaFilterItemList", std::move(options)}});
  };
  // Offers first genres only, although FilterSearch matches the second one too.
  const auto genre = [](const Drama& drama) { return drama.genres[0]; };
  const auto area = [](const Drama& drama) { return drama.area; };
  const auto year = [&](const Drama& drama) { return std::to_string(Year(call, drama)); };
  // The row names double as the keys that FilterSearch reads from the body, so the two must change
  // together.
  add("sort", CodedOptions(kSortings));
  add("dramaType", CodedOptions(kKinds), "全部类型");
  add("area", OptionsInUse(Order::kCatalogue, area), "全部地区");
  add("plotType", OptionsInUse(Order::kCatalogue, genre), "全部题材");
  add("year", OptionsInUse(Order::kNewest, year), "全部年份");
  add("contentLabel", CodedOptions(kLabels));
  return rows;
}

json::value FilterSearch(const Call& call) {
  const json::value query = json::parse(call.request.body);
  // The views point into query, which has to outlive them. A key that is read must be in the body
  // as a string, or at and as_string throw.
  const auto text = [&](const char* key) { return std::string_view(query.at(key).as_string()); };
  const auto allows = [&](const char* key, std::string_view value) {
    return text(key).empty() || text(key) == value;
  };
  const auto labels = Split(text("contentLabel"), ",");
  const auto fits = [&](const Drama& drama) {
    const auto lacks = [&](const Label& label) {
      // A drama lacks a label only if the label was asked for and its flag is off. Asking for
      // "4k,vip" thus demands both flags.
      return std::ranges::count(labels, label.code) && !(drama.*label.flag);
    };
    return allows("dramaType", drama.kind.code) && allows("area", drama.area) &&
           allows("year", std::to_string(Year(call, drama))) &&
           (allows("plotType", drama.genres[0]) || allows("plotType", drama.genres[1])) &&
           std::ranges::none_of(kLabels, lacks);
  };
  const Sorting* sorting = std::ranges::find(kSortings, text("sort"), &Sorting::code);
  // A sort that matches no code falls back to the catalogue's own order.
  const Order order = sorting == std::end(kSortings) ? Order::kCatalogue : sorting->order;
  const Selection dramas = Select(ReleasedDramas(), fits, order);
  return Cards(call, Page(query.at("page").as_int64(), query.at("rows").as_int64()).Of(dramas));
}

json::value Suggestions(const Call& call) {
  const std::string words = call.request.Param("keywords");
  // Matches the words anywhere in the title, exactly as typed. An empty text is found in every
  // title, so all released dramas fit.
  const auto fits = [&](const Drama& drama) { return drama.title.find(words) != words.npos; };
  const Selection dramas = Select(ReleasedDramas(), fits, Order::kHeat);
  const auto tip = [](const Drama* drama) { return drama->title; };
  const auto season = [&](const Drama* drama) {
    return json::object{{"id", std::to_string(drama->id)},
                        {"title", drama->title},
                        {"cover", call.MediaUrl(media::Poster(*drama))},
                        {"score", ScoreText(*drama)},
                        {"classify", drama->kind.name},
                        {"year", std::to_string(Year(call, *drama))},
                        {"cat", PlotType(*drama)}};
  };
  // Both lists are cut from the same selection, hottest first, so the seasons shown belong to the
  // leading tips.
  return {{"searchTips", ToArray(Page(1, 10).Of(dramas), tip)},
          {"seasonList", ToArray(Page(1, 3).Of(dramas), season)}};
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/top/home", RankHome},
    {"GET", "/top/drama/list", RankEntries},
    {"GET", "/drama/app/get_drama_filter", FilterRows},
    {"POST", "/drama/app/drama_filter_search", FilterSearch},
    {"GET", "/search/lenovo", Suggestions},
};

}  // namespace

std::span<const Endpoint> ListEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
