/*
 * Reads parameters and the local date for endpoints, and wraps list pages, throwing a Refusal on
 * bad input.
 */
#include "tools/local_service/api/call.h"

#include <ctime>

#include "tools/local_service/http/text.h"

namespace local_service {

long long Call::Number(const std::string& key) const {
  if (const auto number = ToNumber(request.Param(key))) return *number;
  throw Refusal{kBadRequest, "参数错误：" + key};
}

const Drama& Call::DramaOf(const std::string& key) const {
  if (const Drama* drama = FindDrama(Number(key))) return *drama;
  throw Refusal{kUnknown, "剧集不存在"};
}

std::chrono::year_month_day Call::Date(int days_ahead) const {
  using namespace std::chrono;
  const std::time_t time = duration_cast<seconds>(now).count();
  std::tm local{};
  localtime_r(&time, &local);
  // Adding the zone's offset before rounding down gives the local date: 23:30 UTC at eight hours
  // ahead counts as the next day.
  return floor<days>(sys_seconds(seconds(time + local.tm_gmtoff))) + days(days_ahead);
}

Page::Page(long long number, long long rows) : number_(number), rows_(rows) {
  constexpr long long kLimit = 100'000;
  // The lower bound keeps number_ - 1 from wrapping around once unsigned; the upper one keeps the
  // products small.
  if (std::min(number, rows) < 1 || std::max(number, rows) > kLimit) {
    throw Refusal{kBadRequest, "分页参数错误"};
  }
}

json::object Page::Wrap(std::string_view key, json::array entries, std::size_t total) const {
  // With 20 entries in rows of 10, page 2 is the last. An empty list ends on page 1.
  const bool last = number_ * rows_ >= total;
  return {{"total", total},
          {"currentPage", number_},
          {"isEnd", last},
          {"end", last},
          {key, std::move(entries)}};
}

}  // namespace local_service
