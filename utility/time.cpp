#include "utility/time.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "platform/base/clock.h"
#include "utility/string.h"

namespace utility::time {
namespace {

constexpr std::uint64_t kSecondsPerDay = 24 * 60 * 60;
constexpr std::uint64_t kEndOfYear9999 = 253'402'300'799;

std::time_t Clamp(std::uint64_t seconds) {
  return static_cast<std::time_t>(std::min(seconds, kEndOfYear9999));
}

std::tm InUtc(std::uint64_t seconds) {
  const std::time_t moment = Clamp(seconds);
  std::tm fields{};
  gmtime_r(&moment, &fields);
  return fields;
}

void GetDate(const std::tm& fields, int& year, int& month, int& day) {
  year = fields.tm_year + 1900;
  month = fields.tm_mon + 1;
  day = fields.tm_mday;
}

int DayNumber(std::uint64_t seconds) {
  return static_cast<int>(Clamp(seconds) / kSecondsPerDay);
}

std::uint64_t NowInSeconds() {
  const auto now = std::chrono::floor<std::chrono::seconds>(nbase::Clock::WallTime());
  return static_cast<std::uint64_t>(std::max<std::int64_t>(now.time_since_epoch().count(), 0));
}

}  // namespace

std::uint64_t GetCurrentTimestampInMS() {
  return NowInSeconds() * 1000;
}

std::uint64_t GetTimestampOfClockInMS(std::uint32_t hour, std::uint32_t minute,
                                      std::uint32_t second) {
  const std::uint64_t midnight = DayNumber(NowInSeconds()) * kSecondsPerDay;
  return (midnight + (std::uint64_t{hour} * 60 + minute) * 60 + second) * 1000;
}

std::string GetStringOfTimestampInS(std::uint64_t seconds) {
  const std::tm fields = InUtc(seconds);
  std::array<char, 32> text;
  return {text.data(), std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &fields)};
}

std::string GetDateStringOfTimestampInS(std::uint64_t seconds) {
  const std::string text = GetStringOfTimestampInS(seconds);
  return text.substr(0, text.find(' '));
}

WString Duration2String(std::int32_t seconds) {
  std::array<char, 32> text;
  std::snprintf(text.data(), text.size(), "%d:%.2d:%.2d", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return string::s2ws(text.data());
}

bool GetDateOfTimestamp(std::uint64_t seconds, int& year, int& month, int& day) {
  GetDate(InUtc(seconds), year, month, day);
  return true;
}

bool GetDateAndTimeOfTimestamp(std::uint64_t seconds, int& year, int& month, int& day, int& hour,
                               int& minute, int& second) {
  const std::time_t moment = Clamp(seconds);
  std::tm fields{};
  // localtime_r alone would not notice that the time zone has changed.
  tzset();
  if (!localtime_r(&moment, &fields)) return false;
  GetDate(fields, year, month, day);
  hour = fields.tm_hour;
  minute = fields.tm_min;
  second = fields.tm_sec;
  return true;
}

int GetDaysBetweenTimestamp(std::uint64_t from_seconds, std::uint64_t to_seconds) {
  return DayNumber(to_seconds) - DayNumber(from_seconds);
}

}  // namespace utility::time
