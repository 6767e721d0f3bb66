#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/text.h"

// One day of the calendar's strip.
struct PlayDateItem {
  std::string date;  // "2026-03-01"
  WString label;     // "03-01"
  WString weekday;
  bool today = false;
};

// The local day of that moment, with the week before it and the week after.
std::vector<PlayDateItem> BuildDateList(std::int64_t now_ms);
