#pragma once

#include <cstddef>
#include <string>

#include "platform/base/text.h"

// Comment texts arrive as UTF-8 and are counted in UTF-16 units, as the service counts them.
namespace comment_text {

inline constexpr std::size_t kCollapsedLength = 92;

// The first `length` units of `text` with "..." when it is longer; never half a pair.
WString Shorten(const WString& text, std::size_t length);

// The one-word verdict of a score of 2 to 10, and how many of five stars it lights.
const char16_t* Verdict(int score);
int LitStars(int score);
// A review's score as its author gave it: a whole point from 2 to 10.
int WholeScore(float score);

}  // namespace comment_text
