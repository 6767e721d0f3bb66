/*
 * Checks how watch history is grouped, merged, filtered and serialized, and how download data is
 * stored and ordered. The history tests build their input with Entry and recognise entries in the
 * results by season id through Season, while Today supplies the midnight from which ages are
 * counted. Grouping depends on the current clock, so these tests either allow for midnight passing
 * while they run or move the clock themselves. The download tests work on fixed values and need no
 * clock.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

#include "QvClient/data/channel/download.h"
#include "QvClient/data/channel/history.h"
#include "tests/support/main/environment.h"
#include "utility/time.h"

namespace channel {
namespace {

using namespace historyparser;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

// One day in milliseconds, the unit of localTime. It is 64 bits wide because 60 * kDay is
// 5,184,000,000, which no longer fits in 32 bits.
constexpr std::uint64_t kDay = 86'400'000;

// Fields not set here keep their defaults, so an Entry can also serve as the expected value when
// whole entries are compared.
HistoryAlbumStruct Entry(std::string season, std::uint64_t time, std::string cover = "") {
  return {.seasonId = season, .coverUrl = cover, .localTime = time};
}

auto Season(const std::string& id) {
  return Field(&HistoryAlbumStruct::seasonId, id);
}

// Reads the clock on each call, so two calls give different values when midnight passes between
// them.
std::uint64_t Today() {
  return utility::time::GetTimestampOfClockInMS(0, 0, 0);
}

TEST(History, SectionsEndAtMidnightSixAndSixtyDays) {
  HistoryList history;
  std::vector<HistorySectionStruct> sections;
  std::uint64_t today = 0;
  // Starting from 0 makes the body run at least once. The condition is tested after the grouping,
  // so the loop ends only when the day the entries were built for is still the current one.
  while (today != Today()) {  // Once more if midnight came between.
    today = Today();
    // Each limit is tried on both sides. An entry exactly on it belongs to the newer section and
    // one a millisecond earlier to the next: "c" at six days stays with "b", while "d" falls in
    // with "e".
    history = {Entry("old", today - 60 * kDay - 1),
               Entry("e", today - 60 * kDay),
               Entry("d", today - 6 * kDay - 1),
               Entry("c", today - 6 * kDay),
               Entry("b", today - 1),
               Entry("a", today)};
    sections = GroupHistoryByTime(history);
  }
  ASSERT_EQ(sections.size(), 3);
  EXPECT_THAT(sections[0].items, ElementsAre(Season("a")));
  EXPECT_THAT(sections[1].items, ElementsAre(Season("b"), Season("c")));
  EXPECT_THAT(sections[2].items, ElementsAre(Season("d"), Season("e")));
  EXPECT_EQ(sections[2].label, u"两个月内");
  // "old" went in first and is now last, so grouping sorts the caller's list in place, newest
  // first. It belongs to no section but stays in the list.
  EXPECT_EQ(history.back().seasonId, "old");
}

TEST(History, SectionsFollowTheClock) {
  // Returns the number of items per section. Empty sections remain in the result, which is why
  // three counts are expected even when nothing matches.
  const auto group = [](std::uint64_t time) {
    HistoryList history = {Entry("a", time)};
    std::vector<std::size_t> sizes;
    for (const auto& section : GroupHistoryByTime(history)) sizes.push_back(section.items.size());
    return sizes;
  };
  const std::uint64_t watched = Today();
  EXPECT_THAT(group(watched), ElementsAre(1, 0, 0));
  test::AdvanceClock(std::chrono::days(1));
  EXPECT_THAT(group(watched), ElementsAre(0, 1, 0));
  // The steps add up: the entry is now 61 days old. At exactly 60 days it would still be in the
  // last section.
  test::AdvanceClock(std::chrono::days(60));
  EXPECT_THAT(group(watched), ElementsAre(0, 0, 0)) << "Past the sixty days.";
}

TEST(History, TipCardsTellTheProgress) {
  // The percentage is cut, not rounded, and may pass 100: 1 of 3 gives 33 and 1200 of 1000 gives
  // 120. A length of 0 gives 0 instead of a division. The last case would be 214748364700, so it
  // stops at the largest int.
  const struct {
    int position;
    int length;
    WString text;
  } kCases[] = {{450, 1000, u"观看至45%"},
                {1, 3, u"观看至33%"},
                {1200, 1000, u"观看至120%"},
                {5, 0, u"观看至0%"},
                {std::numeric_limits<int>::max(), 1, u"观看至2147483647%"}};
  for (const auto& [position, length, text] : kCases) {
    // A time one day ahead still counts as today, so the entries stay in the first section even if
    // midnight passes during the test.
    HistoryList history = {Entry("7x", Today() + kDay), Entry("7", Today() + kDay)};
    history[1].title = "长夜";
    history[1].episode = 5;
    history[1].seekToPosition = position;
    history[1].totalLen = length;
    const std::vector<SectionStruct> sections = GroupHistoryForTip(history);
    ASSERT_EQ(sections.at(0).sectionContents.size(), 1) << "a season id that is no number";
    const AlbumStruct& card = sections[0].sectionContents[0];
    EXPECT_EQ(card.dramaId, 7);
    EXPECT_EQ(card.title, u"长夜 第5集");
    EXPECT_EQ(card.subTitle, text);
    EXPECT_EQ(sections.at(2).name, u"两月内");
  }
}

TEST(History, MergeKeepsTheLaterEntryOfEachSeason) {
  HistoryList added;
  HistoryList replaced;
  // The first list wins when its time is the same or later, otherwise the second list's entry
  // stays: "earlier" keeps 30 over 1, and "tie" takes new.jpg. The result runs from the latest
  // time to the earliest. A season missing from the second list is reported in added, and one with
  // a strictly later time in replaced, so "tie" appears in neither.
  const HistoryList merged = MergeHistory(
      {Entry("tie", 20, "new.jpg"), Entry("later", 40), Entry("new", 25), Entry("earlier", 1)},
      {Entry("later", 10), Entry("tie", 20, "old.jpg"), Entry("earlier", 30, "kept.jpg")}, added,
      replaced);
  EXPECT_THAT(merged, ElementsAre(Entry("later", 40), Entry("earlier", 30, "kept.jpg"),
                                  Entry("new", 25), Entry("tie", 20, "new.jpg")));
  ASSERT_THAT(added, ElementsAre(Season("new")));
  EXPECT_EQ(added[0].state, HistoryState::kFromService);
  EXPECT_THAT(replaced, ElementsAre(Season("later")));
}

TEST(History, EntriesWithoutEpisodeOrLengthAreDropped) {
  // An entry needs both an episode id and a length above zero. The first one here has the default
  // length, the second a negative one, and the third no episode id.
  HistoryList history = {{.episodeId = "e"},
                         {.episodeId = "e", .totalLen = -5},
                         {.totalLen = 10},
                         {.seasonId = "good", .episodeId = "e", .totalLen = 10}};
  RemoveInvalidItems(history);
  EXPECT_THAT(history, ElementsAre(Season("good")));
}

TEST(History, UploadLeavesOutWhatIsLocal) {
  EXPECT_EQ(SerializeHistory({}), "[]");
  // The uid is set but does not appear in the text. Fields left at their defaults are written out,
  // and the comparison also fixes the order of the keys.
  EXPECT_EQ(SerializeHistory({{.title = "长\"夜", .localTime = 1700000000000, .uid = "42"}}),
            R"([{"title":"长\"夜","seasonId":"","episodeId":"","episode":0,"coverUrl":"",)"
            R"("totalLen":0,"seekToPosition":0,"closeMovieTime":"","quality":"","type":0,)"
            R"("localTime":1700000000000,"finish":false,"realPlayTime":0}])");
}

TEST(Downloads, ExtraDataRoundTrips) {
  EXPECT_EQ(serialize_download_extra({"高清"}), R"({"quality_desc":"高清"})");
  EXPECT_EQ(parse_download_extra(R"({"quality_desc":"高清"})").quality_desc, "高清");
  // Valid JSON of the wrong shape gives a default record, not an exception.
  EXPECT_THAT(parse_download_extra("[]").quality_desc, IsEmpty());
}

TEST(Downloads, NewestSeasonComesFirstAndEmptyOnesLast) {
  std::vector<DownloadTaskGroup> groups = {
      {.title = "empty"},
      {.title = "january", .tasks = {{.timestamp = 20250101000000}}},
      {.title = "march", .tasks = {{.timestamp = 20250301000000}}}};
  // std::ranges::sort needs a strict ordering, so the comparison must return false for two equal
  // groups, including two without tasks.
  std::ranges::sort(groups, compare_download_task_group);
  EXPECT_THAT(groups, ElementsAre(Field(&DownloadTaskGroup::title, "march"),
                                  Field(&DownloadTaskGroup::title, "january"),
                                  Field(&DownloadTaskGroup::title, "empty")));
}

}  // namespace
}  // namespace channel
