/*
 * Maps a speed in percent to its label; normal and unlisted speeds give the button a general
 * caption.
 */
#include "QvClient/ui/player/speed_labels.h"

#include <algorithm>

WString GetSpeedLabel(int percent) {
  const auto speed = std::ranges::find(kPlaySpeeds, percent, &PlaySpeed::percent);
  return speed == kPlaySpeeds.end() ? WString() : WString(speed->label);
}

WString GetSpeedButtonText(int percent) {
  const WString label = GetSpeedLabel(percent);
  return label.empty() || percent == kNormalSpeed ? u"倍速" : label;
}
