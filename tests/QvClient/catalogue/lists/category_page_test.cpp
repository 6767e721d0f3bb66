/*
 * Exercises the page of filters above a grid of dramas that grows as the wheel turns, in both
 * editions. Each test starts with the first 40 entries loaded. An action that should search is
 * wrapped so that the body of the resulting request can be compared, while the grid's titles show
 * which answer was applied. Held answers keep the grid as it is while the test scrolls, folds or
 * searches again.
 */
#include "tests/QvClient/catalogue/lists/list_page_test.h"

namespace {

using local_service::Fault;
using test::WaitFor;
using testing::HasSubstr;

constexpr char kFilters[] = "/get_drama_filter";
constexpr char kSearch[] = "/drama_filter_search";
constexpr char kPageLabel[] = "剧集全部分类页";

class CategoryPageTest : public ListPageEditionsTest {
 protected:
  void SetUp() override {
    Start();
    Open(u"全部分类", "MainCategoryWindow");
    ASSERT_TRUE(WaitForEntries(40));
  }

  // Does something that searches, and answers the search's body.
  std::string SearchAfter(const std::function<void()>& action) {
    // Counted before the action, so that an earlier search cannot satisfy the wait.
    const std::size_t before = service().Requests(kSearch).size();
    action();
    EXPECT_TRUE(WaitForRequest(kSearch, before + 1));
    return service().Requests(kSearch).back().body;
  }

  std::string Choose(const WString& option) {
    return SearchAfter([&] { test::Click(option); });
  }

  // Turns the wheel until that asks for a page, whose answer must be held.
  std::string AskForMore() {
    const std::size_t before = service().Requests(kSearch).size();
    return SearchAfter([&] {
      EXPECT_TRUE(WaitFor([&] {
        Wheel(-1);
        // Polled after each turn, because the number of turns needed depends on how far the list
        // is from its end.
        return service().Requests(kSearch).size() > before;
      }));
    });
  }

  std::string Summary() const {
    // The editions show the summary in different controls.
    return test::TextOf(GetParam() == EditionId::kA ? "selected_filters" : "unfold_filter");
  }
};

TEST_P(CategoryPageTest, FiltersReloadTheGridAndStartAfreshAtEachShowing) {
  ASSERT_TRUE(WaitForPostersInView());
  Screenshot("category");
  EXPECT_EQ(service().Requests(kSearch).back().body,
            R"({"sort":"hot","dramaType":"","plotType":"","area":"","year":"",)"
            R"("contentLabel":"","page":1,"rows":40})");
  const std::vector<std::string> hottest = Titles();

  EXPECT_THAT(Choose(u"最新"), HasSubstr(R"("sort":"new")"));
  ASSERT_TRUE(WaitFor([&] { return Titles() != hottest; }));
  EXPECT_EQ(Titles().size(), 40u);

  Choose(u"会员专享");
  EXPECT_THAT(Choose(u"独播"), HasSubstr(R"("contentLabel":"vip,exclusive")"));
  // Labels add up, joined by a comma, and a second click takes one away again.
  EXPECT_THAT(Choose(u"会员专享"), HasSubstr(R"("contentLabel":"exclusive")"));
  ASSERT_TRUE(WaitFor([&] { return Titles().size() < 40; }));
  Screenshot("category-filtered");

  // A page whose filters do not come goes on with those that it shows.
  service().Inject(kFilters, Fault::Fail(), 1);
  test::Click("all_category_opt");
  // The first request for filters came when the page was opened.
  ASSERT_TRUE(WaitForRequest(kFilters, 2));
  EXPECT_THAT(Choose(u"高分"), HasSubstr(R"("contentLabel":"exclusive")"));

  // This time the filters arrive, so the choices fall back to the defaults and the first grid
  // returns.
  test::Click("all_category_opt");
  EXPECT_TRUE(WaitFor([&] { return Titles() == hottest; }));
}

TEST_P(CategoryPageTest, TheWheelAppendsEveryDramaOnceWithoutJumping) {
  service().Inject(kSearch, Fault::Refuse(), 1);
  ScrollToEnd();
  const int end = list().GetScrollPos().y;
  EXPECT_THAT(SearchAfter([&] { Wheel(-1); }), HasSubstr(R"("page":2)"));

  service().Inject(kSearch, Fault::Hold(), 1);
  // The refused page is asked for again; going on to page 3 would lose 40 dramas.
  EXPECT_THAT(AskForMore(), HasSubstr(R"("page":2)"));
  // Must not send another request while one is under way.
  Wheel(-3);
  service().ClearFaults();
  ASSERT_TRUE(WaitForEntries(80));
  // The first page, the refused one and the held one.
  EXPECT_EQ(service().Requests(kSearch).size(), 3u);
  EXPECT_EQ(list().GetScrollPos().y, end);
  EXPECT_TRUE(WaitForPostersInView());

  ScrollToEnd();
  Wheel(-1);
  ASSERT_TRUE(WaitForEntries(local_service::demo::kReleasedDramas));
  EXPECT_THAT(RowLengths(), testing::Each(6));

  ScrollToEnd();
  const std::vector<std::string> titles = Titles();
  const std::set<std::string> distinct(titles.begin(), titles.end());
  // A drama appended twice would be exposed once, so this count would stay short of the titles and
  // the wait would fail.
  ASSERT_TRUE(WaitFor([&] { return Exposed(kPageLabel).size() >= titles.size(); }));
  EXPECT_THAT(Exposed(kPageLabel), testing::ElementsAreArray(distinct));
}

TEST_P(CategoryPageTest, ALatePageOfAnEarlierSearchIsDropped) {
  service().Inject(kSearch, Fault::Hold(), 1);
  ScrollToEnd();
  AskForMore();
  test::Click(u"独播");
  service().Release();

  // Keeps the largest grid seen. Had the late page been appended before the new search was
  // answered, it would exceed 40.
  std::size_t most = 0;
  ASSERT_TRUE(WaitFor([&] {
    most = std::max(most, Titles().size());
    return Titles().size() < 40;
  }));
  EXPECT_LE(most, 40u);
}

TEST_P(CategoryPageTest, ASummaryStandsInForTheFiltersWhileTheyAreAway) {
  const char* unfold = "unfold_filter";
  EXPECT_FALSE(test::Find(unfold));
  GetParam() == EditionId::kA ? test::Click("fold_filter") : Wheel(-4);
  EXPECT_EQ(Summary(), "最热");
  EXPECT_FALSE(test::Find("fold_filter"));
  if (GetParam() == EditionId::kB) {
    EXPECT_TRUE(test::Find("unfold_filter_btn_box"));
  }
  ASSERT_TRUE(WaitForPostersInView());
  Screenshot("category-folded");
  test::Click(unfold);
  EXPECT_EQ(list().GetScrollPos().y, 0);
  EXPECT_FALSE(test::Find(unfold));

  // Builds a filter row with a single option, which thereby becomes the chosen one.
  const auto row = [](std::string type, std::string name, std::string value) {
    return R"({"filterType":")" + type + R"(","dramaFilterItemList":[{"displayName":")" + name +
           R"(","value":")" + value + R"("}]})";
  };
  Answer(kFilters, '[' + row("year", "今年", "1") + ',' + row("area", "各地", "") + ',' +
                       R"({"filterType":"plotType","dramaFilterItemList":[]},)" +
                       row("sort", "好评", "2") + ']');
  service().Inject(kSearch, Fault::Hold(), 1);  // Keeps the long grid.
  SearchAfter([] { test::Click("all_category_opt"); });
  Wheel(-4);
  // The sort comes first, although the year was sent before it. The option with an empty value and
  // the row without options add nothing.
  EXPECT_EQ(Summary(), "好评·今年");
  service().Release();
  ASSERT_TRUE(WaitForEntries(0));

  Answer(kFilters, '[' + row("area", "各地", "") + ']');
  test::Click("all_category_opt");
  ASSERT_TRUE(WaitForEntries(40));
  Wheel(-4);
  // The only option left has an empty value, so there is nothing to sum up.
  EXPECT_EQ(Summary(), "");
}

TEST_P(CategoryPageTest, ResizingKeepsTheCardsAndNoMatchShowsTheEmptyBox) {
  const std::vector<CAlbumBox*> cards = Cards();
  ResizePage({1776, 1000});
  // Forty cards make five rows of eight; in the small window they make eight rows of five.
  EXPECT_EQ(RowLengths(), std::vector<int>(5, 8));
  ASSERT_TRUE(WaitForPostersInView());
  Screenshot("category-large");
  ResizePage({880, 512});
  EXPECT_EQ(RowLengths(), std::vector<int>(8, 5));
  // Compares pointers: the cards were moved between rows, not made anew.
  EXPECT_EQ(Cards(), cards);
  EXPECT_EQ(cards.back()->GetPlaySource().page, kPageLabel);
  EXPECT_EQ(cards.back()->GetScreenRect().right, page_->GetRect().right - ByEdition(27, 32));
  Screenshot("category-small");

  Answer(kSearch, "[]");
  test::Click(u"高分");
  ASSERT_TRUE(test::WaitForControl("empty_box"));
  EXPECT_THAT(Cards(), testing::IsEmpty());
  EXPECT_EQ(test::Find("empty_box")->GetPos().top, test::Find("filter_box")->GetPos().bottom);
  Screenshot("category-empty");
  // Edition B folds by the wheel, so only A has a button to press while the grid is empty.
  if (GetParam() == EditionId::kA) {
    test::Click("fold_filter");
    EXPECT_FALSE(test::Find("filter_box"));
    EXPECT_EQ(Summary(), "高分");
    test::Click("unfold_filter");
  }

  test::Click(u"最新");
  ASSERT_TRUE(WaitForEntries(40));
  EXPECT_FALSE(test::Find("empty_box"));
}

FOR_BOTH_EDITIONS(CategoryPageTest);

}  // namespace
