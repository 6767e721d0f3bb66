#pragma once

#include <cstdint>
#include <string>

#include "platform/base/text.h"

// Time stamps count from 1970. Dates are UTC unless said otherwise, and end with the year 9999.
namespace utility::time {

// Always a multiple of 1000.
std::uint64_t GetCurrentTimestampInMS();

// Today at the given time.
std::uint64_t GetTimestampOfClockInMS(std::uint32_t hour, std::uint32_t minute,
                                      std::uint32_t second);

std::string GetStringOfTimestampInS(std::uint64_t seconds);      // "1970-01-01 00:00:00"
std::string GetDateStringOfTimestampInS(std::uint64_t seconds);  // "1970-01-01"
WString Duration2String(std::int32_t seconds);                   // "1:02:03"

bool GetDateOfTimestamp(std::uint64_t seconds, int& year, int& month, int& day);

// In local time.
bool GetDateAndTimeOfTimestamp(std::uint64_t seconds, int& year, int& month, int& day, int& hour,
                               int& minute, int& second);

// From date to date; times of day do not count.
int GetDaysBetweenTimestamp(std::uint64_t from_seconds, std::uint64_t to_seconds);

}  // namespace utility::time
