#pragma once

#include <string>
#include <string_view>

// The danmaku of the demo episodes. Every episode has the same: one or two items a second for
// the length of a long episode, and one crowded second with far more than any window has lanes.
namespace local_service::danmu {

inline constexpr int kSeconds = 330;
inline constexpr int kCrowdedSecond = 12;
inline constexpr int kCrowdedCount = 60;
// Of the whole list, this share is the selected one.
inline constexpr int kSelectedEvery = 3;

// A bare JSON array of {"d", "p", "a", "e"}, where "p" starts with the second and a comma.
// Empty for an episode that is no number.
std::string FileOf(std::string_view episode, bool selected);

// The items that came in while the episode played, for the real-time list.
std::string RealTimeListOf(std::string_view episode);

}  // namespace local_service::danmu
