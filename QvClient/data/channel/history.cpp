/*
 * Reads the watch history from a reply, writes it for upload, and sorts, groups and merges lists
 * of it. Much of it rests on one order, newest first: CompareByLocalTime defines it,
 * SortNewestFirst applies it, and the grouping depends on it to cut the list into sections.
 * GroupHistoryForTip builds on GroupHistoryByTime and turns its entries into cards. The functions
 * share only constants, but the grouping ones reorder the caller's list.
 */
#include "QvClient/data/channel/history.h"

#include <algorithm>
#include <array>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <limits>
#include <optional>

#include "QvClient/data/json/fields.h"
#include "QvClient/data/json/reply.h"
#include "utility/time.h"

namespace channel::historyparser {
namespace {

using namespace json_util;

int ReadLength(const Json& json) {
  return Truncate(As<double>(json));
}

HistoryAlbumStruct ReadEntry(const Json& json) {
  using R = HistoryAlbumStruct;
  // Two rows fill coverUrl: "verticalCoverUrl", marked for edition B, and "coverUrl" as the
  // fallback.
  static constexpr Field<R> kFields[] = {
      Value<&R::title, AsShortText>("title"),
      Value<&R::seasonId, AsIdText>("seasonId"),
      Value<&R::episodeId, AsIdText>("episodeId"),
      Value<&R::episode>("episode"),
      Value<&R::coverUrl, AsAddress>("verticalCoverUrl", SentTo::kEditionB),
      Fallback<&R::coverUrl, AsAddress>("coverUrl"),
      Value<&R::totalLen, ReadLength>("totalLen"),
      Value<&R::seekToPosition, ReadLength>("seekToPosition"),
      Value<&R::closeMovieTime, AsShortText>("closeMovieTime"),
      Value<&R::quality, AsShortText>("quality"),
      Value<&R::type>("type"),
      Value<&R::localTime>("localTime"),
      Value<&R::finish>("finish"),
      Value<&R::realPlayTime>("realPlayTime"),
      Value<&R::id, AsShortText>("id"),
      Value<&R::userId>("userId"),
      Value<&R::tag>("tag"),
  };
  try {
    R entry = Read(json, kFields);
    // Set here because the table has no row for it, and the default would mark the entry as not
    // uploaded.
    entry.state = HistoryState::kFromService;
    return entry;
  } catch (const std::exception&) {
    // One unreadable entry becomes a blank one instead of failing the page. It has no episode id
    // and a length of 0, so RemoveInvalidItems would drop it.
    return {};
  }
}

HistoryPageStruct ReadPage(const Json& json) {
  using R = HistoryPageStruct;
  static constexpr Field<R> kFields[] = {
      Required<&R::total>("total"),
      Required<&R::end>("end"),
      Required<&R::currentPage>("currentPage"),
      Required<&R::content, ListOf<ReadEntry>>("content"),
  };
  return Read(json, kFields);
}

// A span of time that reaches back `days` before the start of today.
struct Period {
  int days;
  WStringView key;
  WStringView page_label;
  WStringView tip_label;
};

// Ordered from the shortest span to the longest, as GroupHistoryByTime starts each section where
// the one before it ended. GroupHistoryForTip matches sections to periods by index.
constexpr std::array<Period, 3> kPeriods = {{
    {0, u"TODAY", u"今天", u"今天"},
    {6, u"INWEEK", u"七日内", u"七日内"},
    {60, u"IN2MONTH", u"两个月内", u"两月内"},
}};

constexpr std::uint64_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;

void SortNewestFirst(HistoryList& history) {
  std::ranges::stable_sort(history, CompareByLocalTime);
}

int WatchedPercent(const HistoryAlbumStruct& entry) {
  using Limits = std::numeric_limits<int>;
  // Also keeps the division below from dividing by zero.
  if (entry.totalLen <= 0) return 0;
  // In float on purpose: in double, some whole percentages fall just short and lose one.
  const auto share = static_cast<float>(static_cast<double>(entry.seekToPosition) / entry.totalLen);
  // 29 of 100 gives 29 here; in double the product is 28.999999999999996, which the cast would cut
  // to 28. The clamp only keeps the value within int, where the cast is defined, so a position
  // past the end gives more than 100.
  return static_cast<int>(std::clamp<double>(share * 100, Limits::min(), Limits::max()));
}

// Nothing when the season id is no number, as such a card could not be played.
std::optional<AlbumStruct> TipCardOf(const HistoryAlbumStruct& entry) {
  std::uint64_t season = 0;
  const char* const end = entry.seasonId.data() + entry.seasonId.size();
  const auto [stop, error] = std::from_chars(entry.seasonId.data(), end, season);
  // The whole text must be digits: "12a" stops early, while an empty, negative or too large id
  // sets the error.
  if (error != std::errc() || stop != end) return std::nullopt;
  return AlbumStruct{
      .dramaId = season,
      .episodeId = entry.episodeId,
      .title = nbase::Utf8ToWide(entry.title + " 第" + std::to_string(entry.episode) + "集"),
      .subTitle = nbase::Utf8ToWide("观看至" + std::to_string(WatchedPercent(entry)) + "%"),
      .coverUrl = entry.coverUrl,
  };
}

}  // namespace

api::Reply<HistoryPageStruct> ReadHistoryData(std::string_view body) {
  static constexpr ReplyRules kRules{
      .parser = "channel::historyparser::ParseHistoryData",
      .data = Shape::kObject,
      .on_exception = OnException::kIgnore,
  };
  return ReadReply(kRules, body, ReadPage);
}

// The id, userId, tag, state and uid are left out, and a new member is sent only if it is added
// here. An empty list gives "[]".
std::string SerializeHistory(const HistoryList& history) {
  boost::json::array entries;
  for (const HistoryAlbumStruct& entry : history) {
    entries.push_back(boost::json::object{
        {"title", entry.title},
        {"seasonId", entry.seasonId},
        {"episodeId", entry.episodeId},
        {"episode", entry.episode},
        {"coverUrl", entry.coverUrl},
        {"totalLen", entry.totalLen},
        {"seekToPosition", entry.seekToPosition},
        {"closeMovieTime", entry.closeMovieTime},
        {"quality", entry.quality},
        {"type", entry.type},
        {"localTime", entry.localTime},
        {"finish", entry.finish},
        {"realPlayTime", entry.realPlayTime},
    });
  }
  return boost::json::serialize(entries);
}

// Must stay strict: with >=, equal times would each come before the other, which sorting does not
// allow.
bool CompareByLocalTime(const HistoryAlbumStruct& a, const HistoryAlbumStruct& b) {
  return a.localTime > b.localTime;
}

void RemoveInvalidItems(HistoryList& history) {
  std::erase_if(history, [](const HistoryAlbumStruct& entry) {
    return entry.episodeId.empty() || entry.totalLen <= 0;
  });
}

std::vector<HistorySectionStruct> GroupHistoryByTime(HistoryList& history) {
  SortNewestFirst(history);
  const std::uint64_t today = utility::time::GetTimestampOfClockInMS(0, 0, 0);
  std::vector<HistorySectionStruct> sections;
  auto first = history.begin();
  for (const Period& period : kPeriods) {
    // The product is 64-bit because the constant is: sixty days are 5,184,000,000 ms, too many for
    // 32 bits.
    const std::uint64_t start = today - period.days * kMillisecondsPerDay;
    // The binary search needs the sort above. Only a lower bound is tested, so an entry dated
    // later than now counts as today's.
    const auto last = std::partition_point(
        first, history.end(), [&](const auto& entry) { return entry.localTime >= start; });
    sections.push_back({.key = WString(period.key),
                        .label = WString(period.page_label),
                        .items = HistoryList(first, last)});
    first = last;
  }
  return sections;
}

std::vector<SectionStruct> GroupHistoryForTip(HistoryList& history) {
  const std::vector<HistorySectionStruct> groups = GroupHistoryByTime(history);
  std::vector<SectionStruct> sections(kPeriods.size());
  for (std::size_t i = 0; i < kPeriods.size(); ++i) {
    sections[i].name = kPeriods[i].tip_label;
    for (const HistoryAlbumStruct& entry : groups[i].items) {
      // Entries without a numeric season id are skipped, so a section can hold fewer cards than
      // its group has entries.
      if (auto card = TipCardOf(entry)) sections[i].sectionContents.push_back(std::move(*card));
    }
  }
  return sections;
}

HistoryList MergeHistory(const HistoryList& incoming, const HistoryList& base, HistoryList& added,
                         HistoryList& replaced) {
  HistoryList merged = base;
  // Sorted before the search so that, if the base holds several entries of a season, the find
  // meets the newest first.
  SortNewestFirst(merged);
  for (const HistoryAlbumStruct& entry : incoming) {
    // Searches the merged list, not the base, so a season that comes twice in the incoming list is
    // checked against its own earlier entry.
    const auto known = std::ranges::find(merged, entry.seasonId, &HistoryAlbumStruct::seasonId);
    if (known == merged.end()) {
      merged.push_back(entry);
      // Only the copy in the added list gets this state; the merged one keeps what it came with.
      added.emplace_back(entry).state = HistoryState::kFromService;
    } else if (known->localTime < entry.localTime) {
      // The erase invalidates the iterator, so it is not used again. For times 100 known and 200
      // incoming, the incoming entry takes over.
      merged.erase(known);
      merged.push_back(entry);
      replaced.push_back(entry);
    } else if (!entry.coverUrl.empty()) {
      // An incoming entry that is older or of equal age still supplies its cover, but nothing
      // else.
      known->coverUrl = entry.coverUrl;
    }
  }
  // New and replacing entries were appended at the end, so the order has to be restored.
  SortNewestFirst(merged);
  return merged;
}

}  // namespace channel::historyparser
