/*
 * Checks the pure calculations behind the personal centre's cards: the grid for a width, the cache
 * path of a poster and the two progress figures. No window is opened; the grids depend on the
 * edition theme in force, so a theme object has to be alive before a grid is computed.
 */
#include <gmock/gmock.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/ui/personal/favorite_album_box.h"
#include "QvClient/ui/personal/history_album_box.h"
#include "QvClient/ui/personal/history_section_cards.h"
#include "tests/support/ui/ui_test.h"
#include "utility/file_system.h"

namespace {

struct GridCase {
  // The edition is not passed to the grid function; it selects the theme that the loop sets up
  // first.
  EditionId edition;
  int width;
  CardGrid history;
};

TEST(PersonalCenterGrid, ColumnsAndCardSizesFollowTheWidth) {
  // One pixel can change the grid: at 1025 edition B has five cards of 185, at 1026 six of 153. A
  // width of 40 has no room for a card and gives the empty grid.
  const GridCase cases[] = {
      {EditionId::kB, 1400, {7, 12, {182, 299}}}, {EditionId::kB, 1025, {5, 12, {185, 304}}},
      {EditionId::kB, 1026, {6, 12, {153, 251}}}, {EditionId::kB, 1666, {8, 12, {191, 313}}},
      {EditionId::kA, 1400, {5, 16, {257, 190}}}, {EditionId::kA, 1135, {4, 16, {259, 191}}},
      {EditionId::kA, 1776, {7, 16, {233, 172}}}, {EditionId::kA, 40, {}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.width);
    const test::EditionTheme theme(c.edition == EditionId::kA ? "a" : "b");
    EXPECT_EQ(ComputeHistoryGrid(c.width), c.history);
  }
  // The favourites' grid is landscape in both editions.
  const test::EditionTheme theme("b");
  EXPECT_EQ(ComputeFavoriteGrid(1400), (CardGrid{5, 16, {257, 190}}));
}

TEST(HistoryPoster, TheCacheNameTakesOnlyAPlainExtension) {
  const WString folder = utility::fs::FileSystem::get_history_cache_dir();
  const auto name = [&](std::string_view url) {
    const WString path = GetHistoryPosterPath(url);
    // A path outside the cache folder becomes "?", which none of the patterns below match.
    return path.starts_with(folder) ? nbase::WideToUtf8(path.substr(folder.size())) : "?";
  };
  EXPECT_THAT(name("https://h/p/a.jpg"), testing::MatchesRegex("[0-9A-F]{32}\\.jpg"));
  EXPECT_THAT(name("https://h/p/a.jpg?x=../../y"), testing::MatchesRegex("[0-9A-F]{32}\\.jpg"));
  // The dot in the host name must not be taken for the start of an extension.
  EXPECT_THAT(name("https://h.example/p/a"), testing::MatchesRegex("[0-9A-F]{32}"));
  EXPECT_THAT(name("https://h/p/a.j%2Fg"), testing::MatchesRegex("[0-9A-F]{32}"));
  EXPECT_EQ(GetHistoryPosterPath("no-dot"), u"");
}

TEST(HistoryProgress, IsNotCappedAndIsZeroWithoutALength) {
  EXPECT_EQ(WatchedPercent(1500, 3000), 50);
  // 30 of 4000 is 0.75 percent, and the fraction is dropped.
  EXPECT_EQ(WatchedPercent(30, 4000), 0);
  EXPECT_EQ(WatchedPercent(5000, 4000), 125);
  EXPECT_EQ(WatchedPercent(10, 0), 0);
}

TEST(FavoriteProgress, NamesTheEpisodeAndStopsAtTheWhole) {
  const auto text = [](int episode, int position, int length) {
    channel::HistoryAlbumStruct watched;
    watched.episode = episode;
    watched.seekToPosition = position;
    watched.totalLen = length;
    return nbase::WideToUtf8(FavoriteProgressText(watched));
  };
  EXPECT_EQ(text(3, 1000, 4000), "观看至第3集25%");
  // This position times 100 is beyond a 32-bit int, so the cap at 100 must hold for such values
  // too.
  EXPECT_EQ(text(1, 200'000'000, 4000), "观看至第1集100%");
  EXPECT_EQ(text(2, 10, 0), "观看至第2集0%");
}

}  // namespace
