/*
 * Checks three calculations behind the catalogue pages against tables of expected results: card
 * sizes for a page width, the wrapping of options into lines, and the text of a rise. No page is
 * opened; the card sizes alone are computed under an edition's theme.
 */
#include <gmock/gmock.h>

#include "QvClient/data/config/edition.h"
#include "QvClient/frame/catalogue/rank_list_page_window.h"
#include "QvClient/ui/catalogue/jz_rank_album_box.h"
#include "QvClient/ui/catalogue/option_row_box.h"
#include "tests/support/ui/ui_test.h"

namespace {

// Widths come in pairs around each step: 1135 holds five cards, 1136 six. Heights are cut, not
// rounded: 169 * 1.738 = 293.7 gives 293.
TEST(GridLayoutTest, CardsShareThePageWidth) {
  const struct {
    const char* edition;
    int page_width;
    GridLayout expected;
  } kCases[] = {
      {"a", 1600, {7, 16, {208, 361}}}, {"b", 0, {}},
      {"b", 1135, {5, 12, {205, 356}}}, {"b", 1136, {6, 12, {169, 293}}},
      {"b", 1455, {6, 12, {222, 385}}}, {"b", 1456, {7, 12, {189, 328}}},
      {"b", 1775, {7, 12, {234, 406}}}, {"b", 1776, {8, 12, {204, 354}}},
  };
  for (const auto& [edition, page_width, expected] : kCases) {
    const test::EditionTheme theme(edition);
    EXPECT_EQ(ComputeItemLayout(page_width, 1.738f), expected) << page_width;
  }
}

TEST(WrapTest, OptionsRunOnIntoIndentedLinesAndNeverPastTheEnd) {
  using Places = std::vector<WrapPlace>;
  // Three options with their gaps end at 3 * 60 + 2 * 24 = 228, so a width of 228 just holds them
  // and 200 does not.
  const int widths[] = {60, 60, 60, 60};
  EXPECT_EQ(WrapIntoLines(widths, {.width = 200, .gap = 24}),
            (Places{{0, 0}, {0, 84}, {1, 0}, {1, 84}}));
  EXPECT_EQ(WrapIntoLines(widths, {.width = 228, .gap = 24}),
            (Places{{0, 0}, {0, 84}, {0, 168}, {1, 0}}));
  EXPECT_EQ(WrapIntoLines(widths, {.width = 200, .gap = 24, .indent = 100}),
            (Places{{0, 0}, {0, 84}, {1, 100}, {2, 100}}));
}

TEST(RiseTest, IsARoundedPercentageWhateverTheServiceSends) {
  const std::pair<const char*, const char*> kCases[] = {
      {"0.0049", "0%"}, {"0.005", "1%"}, {"0.1256", "13%"},
      {"1.5", "150%"},  {"", "0%"},      {"many", "0%"},
      {"1e30", "0%"},   {"nan", "0%"},   {"999999999", "10000000000%"},
  };
  for (const auto& [value, text] : kCases) EXPECT_EQ(CJzRankAlbumBox::FormatRise(value), text);
}

}  // namespace
