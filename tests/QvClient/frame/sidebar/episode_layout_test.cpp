// Which episodes the panel shows beside the video, and in which rows.

#include "QvClient/frame/sidebar/episode_layout.h"

#include <gmock/gmock.h>

using channel::EpisodeStruct;
using testing::ElementsAre;

namespace {

// Titles are measured as their length times ten, so that widths are easy to choose.
int Measure(const std::string& title) {
  return static_cast<int>(title.size()) * 10;
}

std::vector<EpisodeStruct> Episodes(int count, std::vector<std::string> titles = {}) {
  std::vector<EpisodeStruct> episodes;
  for (int number = 1; number <= count; ++number) {
    EpisodeStruct& episode = episodes.emplace_back();
    episode.id = number;
    episode.sid = std::to_string(number);
    episode.episodeNo = number;
    if (number <= std::ssize(titles)) episode.title = titles[number - 1];
  }
  return episodes;
}

std::vector<int> Classes(const std::vector<EpisodeStruct>& episodes) {
  std::vector<int> classes;
  for (const EpisodeStruct& episode : episodes) classes.push_back(episode.displayClass);
  return classes;
}

std::string Width(int pixels) {
  return std::string(pixels / 10, 'x');
}

// As wide as the skin makes them beside the video and in the download picker.
const EpisodeTitleWidths kSidePanelTitleWidths = {40, 88, 170, 250};
const EpisodeTitleWidths kDownloadPickerTitleWidths = {48, 104, 200, 250};

TEST(EpisodeLayoutTest, TitlesDecideTheTilesAndWhetherEachEpisodeHasARow) {
  struct Case {
    const EpisodeTitleWidths& widths;
    std::vector<std::string> titles;
    bool long_layout;
    std::vector<int> classes;
  };
  const Case cases[] = {
      // Up to 40, 88, 170, 250 pixels and over.
      {kSidePanelTitleWidths, {Width(40), Width(50), Width(170)}, false, {0, 1, 2}},
      // One title too wide for a double tile gives every episode a row; the widest get two lines.
      {kSidePanelTitleWidths, {Width(40), Width(180), Width(260)}, true, {3, 3, 4}},
      // Unless one is untitled: then the wide titles take double tiles.
      {kSidePanelTitleWidths, {"", Width(180), Width(260)}, false, {0, 2, 2}},
      // The picker's tiles are larger, by the same rule.
      {kDownloadPickerTitleWidths, {Width(40), Width(100), Width(200)}, false, {0, 1, 2}},
      {kDownloadPickerTitleWidths, {Width(50), Width(210), Width(260)}, true, {3, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<EpisodeStruct> episodes = Episodes(std::ssize(c.titles), c.titles);
    EXPECT_EQ(ClassifyEpisodes(episodes, c.widths, Measure), c.long_layout);
    EXPECT_EQ(Classes(episodes), c.classes);
  }
}

TEST(EpisodeLayoutTest, TheShortListBeginsTwoRowsAboveThePlayingEpisode) {
  const std::vector<EpisodeStruct> episodes = Episodes(20);
  const std::pair<std::string, int> cases[] = {{"", 0},   {"10", 0}, {"18", 0},
                                               {"19", 6}, {"20", 6}, {"99", 0}};
  for (const auto& [playing, start] : cases) {
    EXPECT_EQ(FindStartIndex(episodes, playing), start) << playing;
  }

  // Double tiles take two units of a row.
  std::vector<EpisodeStruct> wide = Episodes(12);
  for (EpisodeStruct& episode : wide) episode.displayClass = kEpisodeShort;
  EXPECT_EQ(FindStartIndex(wide, "10"), 3);
}

TEST(EpisodeLayoutTest, ThreeRowsShowBesideTheVideoAndAllOnTheirPage) {
  const EpisodeRows eighteen = PlanShortRows(Episodes(18), 0, true);
  EXPECT_EQ(eighteen.rows.size(), 3u);
  EXPECT_TRUE(eighteen.all_shown);

  const EpisodeRows nineteen = PlanShortRows(Episodes(19), 0, true);
  EXPECT_EQ(nineteen.rows.size(), 3u);
  EXPECT_FALSE(nineteen.all_shown);
  EXPECT_EQ(PlanShortRows(Episodes(40), 0, false).rows.size(), 7u);

  const EpisodeRows later = PlanShortRows(Episodes(20), 6, true);
  EXPECT_THAT(later.rows.front(), ElementsAre(6, 7, 8, 9, 10, 11));
  EXPECT_THAT(later.rows.back(), ElementsAre(18, 19));

  // Episodes without an id are passed over; wide ones fill a row with three.
  std::vector<EpisodeStruct> mixed = Episodes(5);
  mixed[1].id = 0;
  for (EpisodeStruct& episode : mixed) episode.displayClass = kEpisodeMedium;
  EXPECT_THAT(PlanShortRows(mixed, 0, true).rows,
              ElementsAre(ElementsAre(0, 2, 3), ElementsAre(4)));
}

TEST(EpisodeLayoutTest, LongTitlesHaveARowEachAndTwoLineOnesAreTall) {
  std::vector<EpisodeStruct> episodes =
      Episodes(4, {Width(180), Width(260), Width(180), Width(180)});
  ClassifyEpisodes(episodes, kSidePanelTitleWidths, Measure);
  const EpisodeRows side = PlanLongRows(episodes, 0, true);
  EXPECT_THAT(side.rows, ElementsAre(ElementsAre(0), ElementsAre(1), ElementsAre(2)));
  EXPECT_EQ(side.tall_rows, 1);
  EXPECT_FALSE(side.all_shown);
  EXPECT_TRUE(PlanLongRows(Episodes(3), 0, true).all_shown);
  EXPECT_EQ(PlanLongRows(episodes, 0, false).rows.size(), 4u);
}

TEST(EpisodeLayoutTest, TheTagLineKeepsTheGenresThatASlashEnds) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"x/y/", u"2024 / A / x / y"},
      {"x/y", u"2024 / A / x"},
      {"x", u"2024 / A"},
      {"", u"2024 / A"},
  };
  for (const auto& [plot_type, line] : cases) {
    channel::DramaInfoStruct drama;
    drama.year = 2024;
    drama.area = "A";
    drama.plotType = plot_type;
    EXPECT_EQ(FormatTagLine(drama), line) << plot_type;
  }
  channel::DramaInfoStruct drama;
  drama.year = 2024;
  drama.area = "中国大陆";
  drama.plotType = "古装/武侠/传奇/";
  EXPECT_EQ(FormatTagLine(drama), u"2024 / 中国大陆 / 古装 /...");
}

}  // namespace
