#pragma once

#include <array>

#include "platform/base/text.h"

struct PlaySpeed {
  int percent;
  WStringView label;
};

inline constexpr int kNormalSpeed = 100;

// The speeds on offer, fastest first.
inline constexpr std::array<PlaySpeed, 5> kPlaySpeeds{
    {{200, u"2.0X"}, {150, u"1.5X"}, {125, u"1.25X"}, {kNormalSpeed, u"1.0X"}, {75, u"0.75X"}}};

// Empty for a speed that is not on offer.
WString GetSpeedLabel(int percent);

// What the control bar's speed button says: the label, or "倍速" when there is none to tell.
WString GetSpeedButtonText(int percent);
