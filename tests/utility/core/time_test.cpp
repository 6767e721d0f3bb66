/*
 * Checks date arithmetic around the edges of a UTC day and the clock that tests can move.
 * Timestamps are in seconds or milliseconds as the names tell. Tests that read the running clock
 * take values before and after a call and compare with inequalities, so that passing time cannot
 * break them.
 */
#include "utility/time.h"

#include <gtest/gtest.h>

#include "tests/support/main/environment.h"

namespace utility::time {
namespace {

TEST(Time, DatesAreUtcExceptTheLocalOne) {
  // In this notation the sign is reversed: CST-8 is eight hours ahead of UTC. So 86,399, the last
  // second of 1 January in UTC, is 07:59:59 on 2 January in local time.
  setenv("TZ", "CST-8", 1);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  ASSERT_TRUE(GetDateAndTimeOfTimestamp(86'399, year, month, day, hour, minute, second));
  EXPECT_EQ(std::tie(year, month, day, hour, minute, second), std::tuple(1970, 1, 2, 7, 59, 59));
  ASSERT_TRUE(GetDateOfTimestamp(86'399, year, month, day));
  EXPECT_EQ(std::tie(year, month, day), std::tuple(1970, 1, 1));
  EXPECT_EQ(GetStringOfTimestampInS(86'399), "1970-01-01 23:59:59");
  EXPECT_EQ(GetDateStringOfTimestampInS(86'400), "1970-01-02");
  // A value beyond the calendar ends at its last four-digit date.
  EXPECT_EQ(GetDateStringOfTimestampInS(UINT64_MAX), "9999-12-31");
  // Two seconds apart, but midnight lies between them, so dates are counted and not spans of 24
  // hours.
  EXPECT_EQ(GetDaysBetweenTimestamp(86'399, 86'401), 1);
  EXPECT_EQ(GetDaysBetweenTimestamp(86'401, 86'399), -1);
}

TEST(Time, TodayStartsAtUtcMidnight) {
  constexpr std::uint64_t kDay = 86'400'000;
  const std::uint64_t before = GetCurrentTimestampInMS();
  // 25:01:01 is 90,061 seconds, so an hour above 23 runs into the next day. Taking the same span
  // away leaves today's midnight.
  const std::uint64_t midnight = GetTimestampOfClockInMS(25, 1, 1) - 90'061'000;
  EXPECT_EQ(before % 1000, 0U);
  EXPECT_EQ(midnight % kDay, 0U);
  // Holds even if midnight passes after "before" was read, since the new midnight is then still
  // less than a day ahead of it.
  EXPECT_GT(midnight + kDay, before);
  EXPECT_LE(midnight, GetCurrentTimestampInMS());
}

TEST(Time, TheDayFollowsTheClockThatTestsMove) {
  constexpr std::uint64_t kDay = 86'400'000;
  const std::uint64_t before = GetCurrentTimestampInMS();
  const std::uint64_t midnight = GetTimestampOfClockInMS(0, 0, 0);
  test::AdvanceClock(std::chrono::days(1));
  EXPECT_GE(GetCurrentTimestampInMS(), before + kDay);
  // A minute is allowed for the test's own running time.
  EXPECT_LT(GetCurrentTimestampInMS(), before + kDay + 60'000);
  EXPECT_GE(GetTimestampOfClockInMS(0, 0, 0), midnight + kDay);
}

TEST(Time, DurationsHaveUnlimitedHours) {
  EXPECT_EQ(Duration2String(0), u"0:00:00");
  // 25 hours, one minute and one second: hours do not roll over into days, and just minutes and
  // seconds are padded.
  EXPECT_EQ(Duration2String(90'061), u"25:01:01");
}

}  // namespace
}  // namespace utility::time
