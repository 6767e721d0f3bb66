/*
 * Opens the ranking pages in the running client and checks their tabs, entries, failure and empty
 * states, usage events and layout. The local service supplies the lists, while single injected
 * answers, refusals and holds set up the special cases. The first tests run for both editions; the
 * later ones cover the numbered rows of one edition and the cards of the other kind of page.
 */
#include "QvClient/ui/catalogue/empty_page_box.h"
#include "QvClient/ui/catalogue/jz_rank_album_box.h"
#include "QvClient/ui/catalogue/rank_list_album_box.h"
#include "tests/QvClient/catalogue/lists/list_page_test.h"

namespace {

using local_service::Fault;
using test::WaitFor;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kPageClass[] = "MainRankListPageWindow";
constexpr char kEntries[] = "/top/drama/list";
constexpr char kPageLabel[] = "排行榜列表页";

// The named control must exist in the box, as the result is used unchecked.
std::string TextIn(ui::Control* box, std::string_view name) {
  return nbase::WideToUtf8(box->Find(name)->GetText());
}

// Takes the options of the first row in the filter box, so that row must exist. Index 0 is the tab
// selected when the page opens.
std::vector<ui::Option*> Tabs() {
  return test::Find<ui::Box>("filter_box")->GetItems<ui::Box>().front()->GetItems<ui::Option>();
}

// The data of an answer with these entries.
std::string Entries(std::initializer_list<std::string> members) {
  // Each member string holds the inside of one object and must not be empty, since the year is
  // appended after a comma: "dramaId":9 becomes {"dramaId":9,"year":"2023"}. No members at all
  // give an empty content array.
  std::string list;
  for (const std::string& entry : members) {
    list += (list.empty() ? "{" : ",{") + entry + R"(,"year":"2023"})";
  }
  return R"({"content":[)" + list + "]}";
}

using RankPageTest = ListPageEditionsTest;

TEST_P(RankPageTest, ATagRefillsTheListWhoseEntriesAreReportedAndPlay) {
  Start();
  Open(u"热播榜", kPageClass);
  ASSERT_TRUE(WaitForEntries(ByEdition(60, 40)));
  ASSERT_TRUE(WaitForPostersInView());
  Screenshot("rank");
  EXPECT_EQ(test::TextOf("page_sub_title"), "按实时播放热度排序，每小时更新");
  const std::vector<std::string> overall = Titles();
  // The last entry lies below the view, so it must not count as seen yet.
  EXPECT_FALSE(Exposed(kPageLabel).contains(overall.back()));

  ScrollToEnd();
  // Going up and down again brings cards into view a second time. The comparison below still wants
  // each title exactly once.
  Wheel(10);
  ScrollToEnd();
  ASSERT_TRUE(WaitFor([&] { return Exposed(kPageLabel).size() >= overall.size(); }));
  EXPECT_THAT(Exposed(kPageLabel), testing::UnorderedElementsAreArray(overall));

  // The answer for a tag that was left again never shows.
  service().Inject("topId=1011", Fault::Hold(), 1);
  Answer("topId=1012", Entries({R"("dramaId":1001,"title":"唯一")"}));
  // The request of the first click is held while the second tab gets its one entry; only then is
  // the held one released.
  test::Click(Tabs()[1]);
  test::Click(Tabs()[2]);
  service().Release();
  ASSERT_TRUE(WaitFor([&] { return Titles() != overall; }));
  ASSERT_THAT(Titles(), ElementsAre("唯一"));
  // The injected entry names no picture, so an image here would be left over from the first list.
  EXPECT_EQ(list().Find("poster")->GetBkImage(), "");
  const std::string tag = nbase::WideToUtf8(Tabs()[2]->GetText());

  test::Click(list().Find("poster"));
  test::UsageEvent click = WaitForUsageEvent("UM_Event_ContentClick");
  EXPECT_EQ(click["UM_Key_SeasonID"], "1001");
  EXPECT_EQ(click["UM_Key_SourcePage"], kPageLabel);
  EXPECT_EQ(click["UM_Key_SourceGroup"], "热播榜");
  EXPECT_EQ(click["UM_Key_SourceSection"], tag);
  EXPECT_TRUE(WaitForRequest("dramaId=1001"));
}

TEST_P(RankPageTest, AFailureLeavesTheTabsUsableAndEachShowingStartsAtTheFirst) {
  Start();
  Open(u"飙升榜", kPageClass, {880, 512});
  ASSERT_TRUE(WaitForEntries(ByEdition(60, 40)));
  ASSERT_TRUE(WaitForPostersInView());
  Screenshot("rank-small");
  const std::vector<std::string> overall = Titles();

  // Only one request is refused, so the same tab loads normally when it is clicked again further
  // down.
  service().Inject(kEntries, Fault::Refuse(), 1);
  test::Click(Tabs()[1]);
  // Neither the last tag's entries nor the empty text stand for the refused ones.
  ASSERT_TRUE(WaitFor([&] { return page_->Find("load_failure")->IsShown(); }));
  EXPECT_FALSE(list().IsShown());
  EXPECT_FALSE(test::FindText(u"暂无内容，去别处看看吧"));

  // A tag that truly has no entries shows none, not the last tag's.
  Answer(kEntries, Entries({}));
  test::Click(Tabs()[2]);
  ASSERT_TRUE(WaitFor([&] { return Titles().empty(); }));
  EXPECT_FALSE(page_->Find("load_failure")->IsShown());
  // The empty text is expected exactly when the box that shows it is available in the running
  // edition.
  EXPECT_EQ(test::FindText(u"暂无内容，去别处看看吧") != nullptr,
            CChannelEmptyPageBox::IsAvailable());

  test::Click(Tabs()[1]);
  ASSERT_TRUE(WaitFor([&] { return !Titles().empty() && Titles() != overall; }));
  EXPECT_TRUE(list().IsShown());
  EXPECT_FALSE(page_->Find("load_failure")->IsShown());

  // Leaving for another list and coming back must select the first tab again, although the second
  // was the last one used.
  test::Click(u"高分榜");
  test::Click(u"飙升榜");
  EXPECT_TRUE(WaitFor([&] { return Titles() == overall; }));
  EXPECT_TRUE(Tabs()[0]->IsSelected());
}

FOR_BOTH_EDITIONS(RankPageTest);

class JzRankPageTest : public ListPageTest {
 protected:
  JzRankPageTest() : ListPageTest(kEditionB) {}
};

// The entry with id 0 is dropped before numbering, so drama 8 gets rank 2. The empty special tag
// is dropped too, and the corner mark is matched by case: "4K" shows, "4k" does not.
TEST_F(JzRankPageTest, ShowsNumberedEntriesInThreeWidths) {
  Start();
  Answer(kEntries,
         Entries({R"("dramaId":7,"title":"甲","cornerMark":"4K","sortValue":"0.1256",
                               "plotTypeList":["悬疑","犯罪"],"specialTagList":["","独播"])",
                  R"("dramaId":0,"title":"无")", R"("dramaId":8,"title":"乙","cornerMark":"4k")"}));
  Open(u"飙升榜", kPageClass);
  ASSERT_TRUE(WaitForEntries(2));
  EXPECT_EQ(test::Find("page_title_icon")->GetBkImage(), "main/rank/rising.png");
  const auto entries = Cards<CJzRankAlbumBox>();
  EXPECT_EQ(TextIn(entries[0], "tags"), "2023·悬疑·犯罪");
  EXPECT_EQ(TextIn(entries[0], "hot_text"), "13%");
  EXPECT_EQ(entries[0]->Find<ui::Box>("special_tags")->GetCount(), 1);
  EXPECT_TRUE(entries[0]->Find("corner_mark_label")->IsShown());
  EXPECT_FALSE(entries[1]->Find("corner_mark_label")->IsShown());
  EXPECT_EQ(TextIn(entries[1], "rank_list_icon"), "2");

  // Each pair of page widths sits on both sides of a step: 1123 still gives rows of 808, 1124
  // already 1064. The entries found before are used throughout, so resizing must keep the same
  // controls.
  const std::pair<int, int> kWidths[] = {{1123, 808}, {1124, 1064}, {1363, 1064}, {1364, 1304}};
  for (const auto& [page_width, width] : kWidths) {
    ResizePage({page_width, 800});
    EXPECT_EQ(entries[1]->GetWidth(), width);
    EXPECT_EQ(entries[1]->GetPos().left, test::Find("title_box")->GetPos().left);
  }

  Open(u"冷门佳作榜", kPageClass, {1776, 1000});
  ASSERT_TRUE(WaitFor([&] { return !Titles().empty(); }));
  EXPECT_FALSE(test::Find("rank_icon_box"));
  ASSERT_TRUE(WaitForPostersInView());
  test::Hover(Cards<CJzRankAlbumBox>()[1]);
  Screenshot("rank-large");
}

constexpr char kOneUnknownList[] = R"({"containerList":[{"id":101,"name":"怀旧榜","topList":[
    {"id":1010,"name":"总榜","type":"HOT","showRules":"老剧"}]}]})";

TEST_F(JzRankPageTest, AnUnknownListIsCalledANewOne) {
  // Injected before Start, so the client already gets this list when it first asks.
  Answer("/top/home", kOneUnknownList);
  Start();
  Open(u"怀旧榜", kPageClass);
  ASSERT_TRUE(WaitForEntries(40));
  // The navigator entry keeps the name from the service, while the title and the source group for
  // playing use the general name.
  EXPECT_EQ(test::TextOf("page_title"), "新增榜单");
  EXPECT_EQ(Cards<CJzRankAlbumBox>()[0]->GetPlaySource().group, "新增榜单");
}

using QvRankPageTest = ListPageTest;

// Five entries give four cards, as the one with id 0 is dropped. A card with a value hides its
// tags, and the one of sort type NORMAL hides the value label.
TEST_F(QvRankPageTest, CardsShowTheirRankAndAValueOrTheTagsThatFit) {
  Answer("/top/home", kOneUnknownList);
  Start();
  Answer(kEntries,
         Entries({R"("dramaId":7,"sortType":"HOT","sortValue":"9500","specialTagList":["独播"])",
                  R"("dramaId":0)",
                  R"("dramaId":8,"sortType":"NORMAL",
                     "specialTagList":["年度口碑","","高分经典","万人追更","短"])",
                  R"("dramaId":9)", R"("dramaId":10)"}));
  Open(u"怀旧榜", kPageClass);
  ASSERT_TRUE(WaitForEntries(4));
  EXPECT_EQ(test::TextOf("page_title"), "怀旧榜");
  // A list with a single tag has nothing to choose between, so there are no tabs.
  EXPECT_FALSE(test::Find("filter_box"));

  const auto cards = Cards<CRankListAlbumBox>();
  EXPECT_EQ(test::TextOf("top_drama_hot_label"), "9500");
  EXPECT_FALSE(cards[0]->Find("drama_tag_box")->IsShown());
  EXPECT_FALSE(cards[1]->Find("top_drama_hot_label")->IsShown());
  EXPECT_FALSE(cards[1]->Find("desc")->IsShown());
  // The third card has an icon of its own; the fourth uses the common one and writes its number as
  // text.
  EXPECT_THAT(cards[2]->Find("rank_list_icon")->GetBkImage(), HasSubstr("icon_3"));
  EXPECT_THAT(cards[3]->Find("rank_list_icon")->GetBkImage(), HasSubstr("icon_n"));
  EXPECT_EQ(TextIn(cards[3], "rank_list_icon"), "4");

  // Four of the five tags have text. At the page width of 1136 two of them fit, at 1775 all four,
  // and the box found before the resize is refilled in place.
  const auto* chips = cards[1]->Find<ui::Box>("drama_tag_box");
  EXPECT_EQ(chips->GetCount(), 2);
  ResizePage({1775, 800});
  EXPECT_EQ(chips->GetCount(), 4);
}

}  // namespace
