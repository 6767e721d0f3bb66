#pragma once

// The fixed points of the demo data, for tests to refer to. docs/local-service.md has the rest.

#include <chrono>

namespace local_service::demo {

// Accounts, by phone number. Any other number of 11 digits registers a plain account.
inline constexpr char kPlainPhone[] = "10000000001";
inline constexpr char kVipPhone[] = "10000000002";
inline constexpr char kLapsedPhone[] = "10000000003";
inline constexpr char kLifetimePhone[] = "10000000004";
// A VIP whose watch history and favourites are already long: more than a page of each.
inline constexpr char kLibraryPhone[] = "10000000005";
inline constexpr int kLibraryHistory = 27;
inline constexpr int kLibraryFavorites = 46;

// Dramas. The last row of the home channel holds these, in this order.
inline constexpr int kFreeDrama = 1001;         // Short episodes, as MP4. Also the first banner.
inline constexpr int kHlsDrama = 1016;          // Short episodes, as HLS.
inline constexpr int kLongDrama = 1013;         // Free, long episodes; offers the 4K trial.
inline constexpr int kVipDrama = 1025;          // For members, long episodes.
inline constexpr int kPrerollDrama = 1037;      // Free, long episodes that open with a pre-roll.
inline constexpr int kNoSubtitlesDrama = 1020;  // All others list three subtitle files.
inline constexpr int kTrailerOnlyDrama = 1083;  // So is every upcoming drama.
// The trailers of an upcoming drama; a released one has one, unless it is refused.
inline constexpr int kUpcomingTrailers = 3;
inline constexpr int kRefusedDrama = 1084;
// For the side panel: more episodes than three rows hold, titles of every length, many seasons.
inline constexpr int kLongListDrama = 1002;        // 40 episodes without titles.
inline constexpr int kTitledEpisodesDrama = 1003;  // 24 episodes, each with a title of its own.
inline constexpr int kEightSeasonsDrama =
    1010;  // The first of eight seasons; the last is upcoming.
inline constexpr int kLongListEpisodes = 40;
inline constexpr int kSeasonsOfSeries = 8;

// Ids run on from kFreeDrama: first the released dramas, then the upcoming ones.
inline constexpr int kReleasedDramas = 84;
inline constexpr int kUpcomingDramas = 24;

// A drama whose id needs more than 32 bits. It plays as kFreeDrama does, and is on no channel.
inline constexpr long long kWideIdDrama = (1LL << 32) + kFreeDrama;

// An episode's "id", and in decimal its "sid". Episodes count from 1.
constexpr long long EpisodeId(long long drama, int episode) {
  return drama * 100 + episode;
}

inline constexpr std::chrono::seconds kShortLength{20};
inline constexpr std::chrono::seconds kLongLength{330};
inline constexpr std::chrono::seconds kPrerollLength{15};

// Channels, by their "target".
inline constexpr char kHomeChannel[] = "CHANNEL_INDEX";
inline constexpr char kVipChannel[] = "CHANNEL_VIP";
inline constexpr char kEmptyChannel[] = "CHANNEL_SHORTS";

// The calendar, in days from today. Today's list needs two pages of 20.
inline constexpr int kEmptyDay = 6;

// Search. "灯" finds three titles exactly, and a series of 12 seasons; "悬疑" finds three pages.
inline constexpr char kExactKeyword[] = "灯";
inline constexpr char kPagedKeyword[] = "悬疑";
// A keyword that holds one of these brings a VIP reward's tip, or is refused.
inline constexpr char kRewardKeyword[] = "礼包";
inline constexpr int kRewardDays = 7;
inline constexpr char kReceivedRewardKeyword[] = "领过";
inline constexpr char kActivityKeyword[] = "狂欢";
inline constexpr char kRefusedKeyword[] = "违禁";

}  // namespace local_service::demo
