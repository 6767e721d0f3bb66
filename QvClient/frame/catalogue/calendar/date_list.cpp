#include "QvClient/frame/catalogue/calendar/date_list.h"

#include <chrono>
#include <cstdio>

#include "utility/time.h"

namespace {

constexpr int kDaysEachWay = 7;
constexpr WStringView kWeekdays[] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};

PlayDateItem MakeItem(std::chrono::sys_days day, bool today) {
  const std::chrono::year_month_day date(day);
  char label[16];
  std::snprintf(label, sizeof label, "%02u-%02u", unsigned{date.month()}, unsigned{date.day()});
  return {.date = std::to_string(int{date.year()}) + '-' + label,
          .label = nbase::Utf8ToWide(label),
          .weekday = WString(kWeekdays[std::chrono::weekday(day).c_encoding()]),
          .today = today};
}

}  // namespace

std::vector<PlayDateItem> BuildDateList(std::int64_t now_ms) {
  int year, month, day, hour, minute, second;
  if (now_ms <= 0 || !utility::time::GetDateAndTimeOfTimestamp(now_ms / 1000, year, month, day,
                                                               hour, minute, second)) {
    return {};
  }
  // Counted in dates, because not every local day has 24 hours.
  const std::chrono::sys_days today = std::chrono::year(year) / month / day;
  std::vector<PlayDateItem> items;
  for (int offset = -kDaysEachWay; offset <= kDaysEachWay; ++offset) {
    items.push_back(MakeItem(today + std::chrono::days(offset), offset == 0));
  }
  return items;
}
