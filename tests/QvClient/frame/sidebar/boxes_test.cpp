// What the panel's boxes make of their records.

#include <gmock/gmock.h>

#include "QvClient/ui/episode_titles.h"
#include "QvClient/ui/sidebar/details_recommend_box.h"
#include "QvClient/ui/sidebar/selector_top_box.h"

namespace {

TEST(SidebarBoxesTest, AnActorsPictureKeepsAPathOfAnyLength) {
  // The 300 characters take 900 bytes in UTF-8, so a path cut to a short fixed length would fail
  // the first check. The quote in the file name comes out doubled.
  const WString path = u"/home/" + WString(300, u'长') + u"/head's.jpg";
  const std::string image = MakeActorImageText(path, {22, 0, 176, 154});
  EXPECT_THAT(image, testing::HasSubstr(nbase::WideToUtf8(WString(300, u'长'))));
  EXPECT_THAT(image, testing::HasSubstr("head''s.jpg"));
  EXPECT_THAT(image, testing::HasSubstr("22,0,176,154"));
}

TEST(SidebarBoxesTest, TheHeadingsTagLineIsUncut) {
  channel::DramaInfoStruct drama;
  drama.year = 2024;
  drama.area = "中国大陆";
  // The slash at the end must not produce an empty last tag.
  drama.plotType = "古装/武侠/传奇/";
  EXPECT_EQ(FormatHeadingTags(drama), "2024 / 中国大陆 / 古装 / 武侠 / 传奇");
}

}  // namespace
