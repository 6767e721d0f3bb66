// An account's favourites and watch history.

#include <boost/json/parse.hpp>

#include "tools/local_service/api/call.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/http/text.h"

namespace local_service {
namespace {

constexpr std::size_t kHistoryBatchLimit = 50;

json::value FavoriteStates(const Call& call) {
  const std::string ids = call.request.Param("idString");
  json::object states;
  for (const std::string_view id : Split(ids, ",")) {
    // Text that is no number is looked up as 0. An id without a drama gets false under its own
    // key, and the other ids are still answered.
    const Drama* drama = FindDrama(ToNumber(id).value_or(0));
    states[id] = drama && call.IsFavorite(drama->id);
  }
  return states;
}

json::value AddFavorite(const Call& call) {
  // The insert both adds the id and tells whether it was there already, so a repeat is refused
  // before anything is saved.
  if (!call.account->favorites.insert(call.DramaOf("seasonId").id).second) {
    throw Refusal{kAlreadyFavorite, "已经收藏过了"};
  }
  call.state.accounts.Save();
  return nullptr;
}

json::value RemoveFavorite(const Call& call) {
  // Erasing an id that is no favourite changes nothing and still succeeds, whereas adding one
  // twice is refused.
  call.account->favorites.erase(call.DramaOf("seasonId").id);
  call.state.accounts.Save();
  return nullptr;
}

// Throws when localTime is missing or no integer, which is how SaveHistory turns down a bad
// record. ListHistory sorts by the same value.
long long WatchedAt(const json::value& record) {
  return record.at("localTime").as_int64();
}

// A season keeps its newest record. One bad record refuses them all.
json::value SaveHistory(const Call& call) {
  const json::value records = json::parse(call.request.body);
  // Fifty records pass, fifty-one are refused.
  if (records.as_array().size() > kHistoryBatchLimit) throw Refusal{kBadRequest, "记录过多"};
  // Merges into a copy, so that an exception from a later record leaves the account's history
  // untouched.
  json::object history = call.account->history;
  for (const json::value& record : records.as_array()) {
    const long long time = WatchedAt(record);
    const json::string& season = record.at("seasonId").as_string();
    // Indexing adds a null for a season not seen before, and the null test below recognises it.
    json::value& kept = history[season];
    // On equal times the record that comes later wins. With 100 kept, a record of 90 is dropped,
    // while 100 or 120 replaces it.
    if (kept.is_null() || WatchedAt(kept) <= time) kept = record;
  }
  call.account->history = std::move(history);
  call.state.accounts.Save();
  return nullptr;
}

// The service's own pictures of a drama that it knows; the client's for any other.
void AddPictures(const Call& call, json::object& listed) {
  const json::value* season = listed.if_contains("seasonId");
  const Drama* drama = season && season->is_string()
                           ? FindDrama(ToNumber(season->as_string()).value_or(0))
                           : nullptr;
  // Leaves the entry as the client sent it.
  if (!drama) return;
  listed["coverUrl"] = call.MediaUrl(media::Still(*drama));
  listed["verticalCoverUrl"] = call.MediaUrl(media::Poster(*drama));
}

json::value ListHistory(const Call& call) {
  // The object is keyed by season and not ordered by time, so the records are copied out and
  // sorted, newest first, before the page is cut.
  std::vector<json::value> records;
  for (const auto& [season, record] : call.account->history) records.push_back(record);
  std::ranges::sort(records, std::greater(), WatchedAt);
  const auto entry = [&](const json::value& record) {
    // A copy, so the added id, account and pictures are not stored with the record.
    json::object listed = record.as_object();
    listed["id"] = record.at("seasonId");
    listed["userId"] = call.account->id;
    AddPictures(call, listed);
    return listed;
  };
  const Page page(call.Number("pageNum"), call.Number("pageSize"));
  return page.Wrap("content", ToArray(page.Of(records), entry), records.size());
}

json::value ClearHistory(const Call& call) {
  call.account->history.clear();
  call.state.accounts.Save();
  return nullptr;
}

// The service keeps no time of favouring, so the later drama counts as the later favourite.
json::value ListFavorites(const Call& call) {
  std::vector<const Drama*> dramas;
  for (const int id : call.account->favorites) {
    // Favourites that the catalogue does not know are left out here, and so out of the total as
    // well.
    if (const Drama* drama = FindDrama(id)) dramas.push_back(drama);
  }
  const bool by_release = call.request.Param("sort") == "seasonCreateTime";
  // By release, a lower age comes first and the higher id breaks ties: ids 5, 6 and 7 aged 3, 1
  // and 3 come out as 6, 7, 5. Otherwise the order is 7, 6, 5.
  std::ranges::sort(dramas, [by_release](const Drama* a, const Drama* b) {
    if (by_release && a->age != b->age) return a->age < b->age;
    return a->id > b->id;
  });
  // A drama with a single episode is listed as a film.
  const auto entry = [&](const Drama* drama) {
    return json::object{{"id", drama->id},
                        {"title", drama->title},
                        {"score", drama->score},
                        {"isMovie", drama->episodes == 1},
                        {"favorite", true},
                        {"episodeAllNum", drama->episodes},
                        {"episodeNo", drama->episodes},
                        {"brief", drama->tagline},
                        {"area", drama->area},
                        {"dramaType", drama->kind.code},
                        {"horizontalUrl", call.MediaUrl(media::Still(*drama))},
                        {"verticalUrl", call.MediaUrl(media::Poster(*drama))}};
  };
  const Page page(call.Number("page"), call.Number("rows"));
  return page.Wrap("results", ToArray(page.Of(dramas), entry), dramas.size());
}

// Ids that name no favourite are passed over; one that is no number refuses them all.
json::value RemoveFavorites(const Call& call) {
  const std::string listed = call.request.Param("seasonIdStr");
  // All ids are read before the first is erased, so a bad one leaves the favourites whole.
  std::vector<int> ids;
  for (const std::string_view id : Split(listed, ",")) {
    const auto number = ToNumber(id);
    if (!number) throw Refusal{kBadRequest, "参数错误"};
    ids.push_back(static_cast<int>(*number));
  }
  if (ids.empty()) throw Refusal{kBadRequest, "参数错误"};
  for (const int id : ids) call.account->favorites.erase(id);
  call.state.accounts.Save();
  return nullptr;
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/behavior/v4/existence/subscriptions/season", FavoriteStates},
    {"POST", "/behavior/v4/focus/season", AddFavorite, Needs::kAccount},
    {"POST", "/behavior/v4/focus/cancel-season", RemoveFavorite, Needs::kAccount},
    {"POST", "/user/history/save", SaveHistory, Needs::kAccount},
    {"GET", "/user/history/list", ListHistory, Needs::kAccount},
    {"POST", "/user/history/clear-all", ClearHistory, Needs::kAccount},
    {"POST", "/user/v4/subscribe/seasons", ListFavorites, Needs::kAccount},
    {"POST", "/behavior/v4/favourite/cancel-season", RemoveFavorites, Needs::kAccount},
};

}  // namespace

std::span<const Endpoint> LibraryEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
