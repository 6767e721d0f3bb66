#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/text.h"
#include "platform/kit/geometry.h"

// A font id is "system_N" or "system_bold_N", for N pixels. Needs no window. GUI thread.
namespace ui {

// On one line.
Size MeasureText(WStringView text, std::string_view font);

// Wrapped at `width`.
Size MeasureText(WStringView text, std::string_view font, int width);
// How many times the process has measured a wrapped text so far, for the benches.
std::uint64_t GetWrappedMeasureCount();

// 1.4 times the font's size, rounded up: 17 for 12, 20 for 14, 23 for 16.
int GetLineHeight(std::string_view font);

}  // namespace ui
