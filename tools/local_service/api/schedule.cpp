// Upcoming dramas and the broadcast calendar, both counted from today.

#include <boost/json/parse.hpp>
#include <cstdio>

#include "tools/local_service/api/cards.h"
#include "tools/local_service/catalogue/media.h"
#include "tools/local_service/demo.h"

namespace local_service {
namespace {

using std::chrono::year_month_day;

// Lists upcoming dramas, describes the ones a client has reserved and shows what airs on a given
// day. No dates are stored: release days follow from a drama's place among the upcoming ones, and
// broadcasts from its id and the distance to the day asked for, so the answers move along with
// call.Date(). Upcoming and Calendar select and sort first, then cut the page, and build entries
// on ScheduleEntry for that page alone; the total they report is that of the whole selection.
constexpr int kOrderByTime = 2;
constexpr int kAnyMonth = 0;  // 1 is this month, 2 the next.

// Relies on upcoming dramas having consecutive ids. A drama with a lower id gets a negative place,
// which ReleaseText and Reservations take to mean that it is not upcoming.
int UpcomingPlace(const Drama& drama) {
  return drama.id - UpcomingDramas().front().id;
}

// The first is today, so that this month is never empty.
year_month_day ReleaseDate(const Call& call, const Drama& drama) {
  // Releases are three days apart: place 5 comes out 15 days from today.
  return call.Date(UpcomingPlace(drama) * 3);
}

std::string ReleaseText(const Call& call, const Drama& drama) {
  // Reservations passes in whatever drama the client names, so one without a release date needs a
  // text as well.
  if (UpcomingPlace(drama) < 0) return "敬请期待";
  const year_month_day date = ReleaseDate(call, drama);
  return std::to_string(unsigned{date.month()}) + "月" + std::to_string(unsigned{date.day()}) +
         "日上线";
}

json::object ScheduleEntry(const Call& call, const Drama& drama) {
  return {{"dramaId", drama.id},
          {"title", drama.title},
          {"year", Year(call, drama)},
          {"area", drama.area},
          {"plotType", PlotType(drama)},
          {"dramaType", drama.kind.code},
          {"dramaTypeDesc", drama.kind.name},
          {"cover", call.MediaUrl(media::Poster(drama))},
          {"specialTagList", SpecialTags(drama)}};
}

json::object UpcomingEntry(const Call& call, const Drama& drama) {
  json::object entry = ScheduleEntry(call, drama);
  entry["intro"] = Synopsis(drama);
  entry["cover3Url"] = call.MediaUrl(media::Poster(drama));
  entry["firstPlayDesc"] = ReleaseText(call, drama);
  entry["favoriteStatus"] = call.IsFavorite(drama.id) ? 1 : 0;
  json::array pictures = ImageList(call, drama);
  // Places 3, 7, 11 and so on have no previewInfo at all. The drama two rounds of scenes earlier
  // must exist, as its pointer is dereferenced.
  if (UpcomingPlace(drama) % 4 == 3) {
    // Without a preview the client rotates the pictures: lend it another of the same scene.
    pictures.push_back(ImageList(call, *FindDrama(drama.id - 2 * kSceneCount)).front());
  } else {
    entry["previewInfo"] = Trailer(call, drama);
  }
  entry["horizontalImageList"] = std::move(pictures);
  return entry;
}

json::value Upcoming(const Call& call) {
  const std::string area = call.request.Param("location");
  const std::string kind = call.request.Param("dramaType");
  const long long month = call.Number("playMonthType");
  const auto fits = [&](const Drama& drama) {
    // Subtracting months wraps round the year, so from December to January is 1 and not -11.
    const auto months_ahead = (ReleaseDate(call, drama).month() - call.Date().month()).count();
    // An empty area or kind lets all dramas through. The month counts from 1: a release in the
    // current month is 0 ahead and matches 1.
    return (area.empty() || drama.area == area) && (kind.empty() || drama.kind.code == kind) &&
           (month == kAnyMonth || months_ahead + 1 == month);
  };
  // Any other orderType sorts by heat. Catalogue order serves as order by time because release
  // dates rise with the id.
  const Order order = call.Number("orderType") == kOrderByTime ? Order::kCatalogue : Order::kHeat;
  const Selection dramas = Select(UpcomingDramas(), fits, order);
  const Page page(call.Number("page"), call.Number("rows"));
  const auto entry = [&](const Drama* drama) { return UpcomingEntry(call, *drama); };
  return page.Wrap("content", ToArray(page.Of(dramas), entry), dramas.size());
}

json::value Reservations(const Call& call) {
  // The body has to be a JSON array of integer ids.
  const json::value ids = json::parse(call.request.body);
  json::array details;
  for (const json::value& id : ids.as_array()) {
    const Drama* drama = FindDrama(id.as_int64());
    // Unknown ids are left out, so the answer can be shorter than the request and has to be
    // matched by dramaId.
    if (!drama) continue;
    details.push_back({{"dramaId", drama->id},
                       {"favoriteNum", drama->heat / 40 / 10.0},
                       {"playDate", ReleaseText(call, *drama)},
                       {"subscribeFlag", call.IsFavorite(drama->id)},
                       {"isNew", UpcomingPlace(*drama) >= 0}});
  }
  return {{"taskId", 0}, {"shareFlag", false}, {"dramaDetails", std::move(details)}};
}

int DaysFromToday(const Call& call) {
  using namespace std::chrono;
  const std::string text = call.request.Param("playShowDate");
  // The zeros stand in for a failed scan: text that does not parse leaves month or day at 0, which
  // date.ok() rejects just as it does February 30.
  int y = 0;
  unsigned m = 0;
  unsigned d = 0;
  std::sscanf(text.c_str(), "%4d-%2u-%2u", &y, &m, &d);
  const year_month_day date{year(y), month(m), day(d)};
  if (!date.ok()) throw Refusal{kBadRequest, "日期格式错误"};
  // Negative for days gone by: yesterday is -1.
  return (sys_days(date) - sys_days(call.Date())).count();
}

json::value Calendar(const Call& call) {
  const int day = DaysFromToday(call);
  const auto airs = [&](const Drama& drama) {
    // Today shows every second id and other days every seventh, shifted by the day: tomorrow takes
    // ids such as 6 and 13, the day after 5 and 12. Only a remainder of zero counts, so negative
    // days work too.
    const int stride = day == 0 ? 2 : 7;
    return day != demo::kEmptyDay && drama.access == Access::kPlayable && drama.episodes > 1 &&
           (drama.id + day) % stride == 0;
  };
  const auto entry = [&](const Drama* drama) {
    json::object record = ScheduleEntry(call, *drama);
    record["subTitle"] = drama->tagline;
    record["description"] = Synopsis(*drama);
    // The hour runs from 18 to 22 by id. With 24 episodes, today airs number 12, later days show
    // 13 and earlier days 11.
    record["tvStatusDesc"] = std::to_string(18 + drama->id % 5) + ":00 " +
                             (day < 0 ? "已更新" : "更新") + "第" +
                             std::to_string(drama->episodes / 2 + (day > 0) - (day < 0)) + "集";
    return record;
  };
  const Selection dramas = Select(ReleasedDramas(), airs, Order::kHeat);
  const Page page(call.Number("page"), call.Number("rows"));
  return page.Wrap("content", ToArray(page.Of(dramas), entry), dramas.size());
}

constexpr Endpoint kEndpoints[] = {
    {"GET", "/schedule/play/upcoming/query", Upcoming},
    {"POST", "/activity/task/share-new-drama", Reservations},
    {"GET", "/schedule/play/date/query", Calendar},
};

}  // namespace

std::span<const Endpoint> ScheduleEndpoints() {
  return kEndpoints;
}

}  // namespace local_service
