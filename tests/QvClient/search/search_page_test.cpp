/*
 * Drives the search results page through its controls against a local service that can hold,
 * replace or break chosen answers. The tests start a search, wait for cards or a message, and
 * compare what shows with the requests that the service received. A one-time fault has to be set
 * just before the action whose request should meet it, since an earlier matching request would use
 * it up. SearchPageTest runs for both editions, which differ in paths and field names;
 * MixedSearchTest covers the exact hits, related dramas and hot rows of edition A.
 */
#include <set>

#include "QvClient/ui/search/search_cards.h"
#include "QvClient/ui/search/search_rows.h"
#include "QvClient/ui/search/search_vertical_album_box.h"
#include "tests/QvClient/search/search_test.h"

namespace {

using local_service::Fault;
using test::WaitFor;

constexpr char kPlainSearch[] = "/search/content";
constexpr char kMixedSearch[] = "/search/comprehensive/precise-mixed";
constexpr char kRecommend[] = "/search/comprehensive/recommend";

// ByEdition takes the value for edition A first and the one for edition B second.
const char* SearchPath() {
  return ByEdition(kMixedSearch, kPlainSearch);
}
const char* CursorKey() {
  return ByEdition("searchAfter", "search_after");
}

class SearchPageTest : public SearchTest {
 protected:
  // The page of a search whose hits take several pages, once its first page shows.
  ui::Window* ShowPagedSearch() {
    Search(nbase::Utf8ToWide(local_service::demo::kPagedKeyword));
    ui::Window* page = WaitForPage();
    // Ten cards make the first page full, and callers may index into them. Null stands for a page
    // that did not get there, so each caller asserts on it before going on.
    if (!page || !WaitFor([&] { return Cards(*page).size() >= 10; })) return nullptr;
    return page;
  }

  // Turns the wheel at the bottom until the page asks for `count` pages in all.
  void WheelUntilAsked(ui::Window& page, std::size_t count) {
    // The count is checked before the wheel turns, so nothing moves if enough requests were
    // already made. A failure here leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(WaitFor([&] {
      if (service().Requests(SearchPath()).size() >= count) return true;
      test::Wheel(page.Find("client"), -10);
      return false;
    }));
  }
};

TEST_P(SearchPageTest, TheWheelAddsPagesByTheirCursorsUntilTheEndTip) {
  Start();
  ui::Window* page = ShowPagedSearch();
  ASSERT_TRUE(page);
  const std::size_t first = Cards(*page).size();
  // Taken before the wheel turns, because the last card changes as soon as the next page is added.
  const std::string cursor = Cards(*page).back()->GetAlbumData().searchAfter;
  // The hot list beside the results.
  ASSERT_TRUE(WaitFor([&] {
    return page->Find<ui::Box>("hot_search_items")->GetItems<CSearchHotlistAlbumBox>().size() >= 10;
  }));
  Screenshot("search-results");

  WheelUntilAsked(*page, 2);
  // Request 0 was the first page, so index 1 is the second, which has to start after the last card
  // of the first.
  EXPECT_EQ(service().Requests(SearchPath())[1].Param(CursorKey()), cursor);
  ASSERT_TRUE(WaitFor([&] { return Cards(*page).size() > first; }));
  // The list stays where it was, and below the top.
  EXPECT_GT(page->Find<ui::ListBox>("client")->GetScrollPos().y, 0);

  // Three pages, and the empty one that ends them.
  WheelUntilAsked(*page, 4);
  ASSERT_TRUE(test::WaitForControl("end_tip"));
  std::set<std::int64_t> ids;
  for (const CSearchAlbumBox* card : Cards(*page)) {
    // insert gives false for an id that is already in the set, so a drama listed twice fails here.
    EXPECT_TRUE(ids.insert(card->GetAlbumData().id).second) << card->GetAlbumData().id;
  }
  // No more asking once the end is known.
  test::Wheel(page->Find("client"), -10);
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_EQ(service().Requests(SearchPath()).size(), 4u);
  Screenshot("search-end");
  // The tip stays below the last card when the list goes back up.
  page->Find<ui::ListBox>("client")->SetScrollPosY(0);
  test::Settle();
  EXPECT_GE(test::Find("end_tip")->GetPos().top, Cards(*page).back()->GetPos().bottom);

  test::Click("return");
  EXPECT_TRUE(WaitFor([&] { return !page->IsVisible(); }));
}

TEST_P(SearchPageTest, ANewSearchShowsThatItLoadsUntilItsFirstPageComes) {
  Start();
  ui::Window* page = ShowPagedSearch();
  ASSERT_TRUE(page);

  // Set after the first page has shown, so the one held answer is that of the new search.
  service().Inject(SearchPath(), Fault::Hold(), 1);
  Search(nbase::Utf8ToWide(local_service::demo::kExactKeyword));
  ASSERT_TRUE(WaitForRequest(SearchPath(), 2));
  test::Settle();
  EXPECT_TRUE(Cards(*page).empty()) << "The cards of the search before are out of reach.";
  ui::Control* loading = page->Find("loading_box");
  ASSERT_TRUE(loading);
  EXPECT_TRUE(loading->IsShown());
  service().Release();
  ASSERT_TRUE(WaitFor([&] { return !Cards(*page).empty(); }));
  EXPECT_FALSE(loading->IsShown());
}

// However long the service's answer, the page shows a page of it, and asks for no more.
TEST_P(SearchPageTest, ALongAnswerShowsOnePage) {
  Start();
  std::string hits;
  for (int i = 0; i < 300; ++i) {
    // The ids repeat after 80 hits, so hit 80 has the drama of hit 0, but every hit has a cursor
    // of its own, after-0 to after-299.
    const int id = local_service::demo::kFreeDrama + i % 80;
    hits += std::string(i ? "," : "") + R"({"id":)" + std::to_string(id) + R"(,"title":"第)" +
            std::to_string(i) + R"(部","cover":")" + service().PosterUrl(id) +
            R"(","search_after":"after-)" + std::to_string(i) + R"("})";
  }
  const char* list = ByEdition("fuzzySeasonList", "searchDramaList");
  service().Inject(std::string(SearchPath()) + "?",
                   Fault::Reply(R"({"code":"0000","msg":"","data":{")" + std::string(list) +
                                R"(":[)" + hits + "]}}"),
                   1);
  Search(nbase::Utf8ToWide(local_service::demo::kPagedKeyword));
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([&] { return !Cards(*page).empty(); }));
  test::Settle();
  EXPECT_EQ(Cards(*page).size(), 10u);
  // Edition B asks for the intro of each card shown. Ten requests for 300 hits prove that the cut
  // comes before the asking; the wait for the thread gives surplus ones time to show up.
  if (GetParam() == EditionId::kB) {
    ASSERT_TRUE(WaitForRequest("/drama/detail/intro", 10));
    ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
    EXPECT_EQ(service().Requests("/drama/detail/intro").size(), 10u);
  }
  // The next page follows the last hit shown.
  WheelUntilAsked(*page, 2);
  // Hits count from 0, so the tenth and last card carries after-9. The cursor at the end of the
  // whole answer, after-299, would skip the 290 hits that were not shown.
  EXPECT_EQ(service().Requests(SearchPath())[1].Param(CursorKey()), "after-9");
}

TEST_P(SearchPageTest, AnotherSearchDropsTheLateNextPageOfTheFirst) {
  Start();
  ui::Window* page = ShowPagedSearch();
  ASSERT_TRUE(page);

  // The cursor begins with a bracket, which a request may carry as it is or encoded as %5B. Both
  // forms are set, so the next page is held either way.
  service().Inject(std::string(CursorKey()) + "=%5B", Fault::Hold(), 1);
  service().Inject(std::string(CursorKey()) + "=[", Fault::Hold(), 1);
  WheelUntilAsked(*page, 2);
  Search(nbase::Utf8ToWide(local_service::demo::kExactKeyword));
  ASSERT_TRUE(WaitForRequest(SearchPath(), 3));
  // Having cards is not enough, since those of the first search could still be there; the title
  // has to contain the new word once its match marks are off.
  ASSERT_TRUE(WaitFor([&] {
    const auto cards = Cards(*page);
    return !cards.empty() &&
           search::StripMatchMarks(cards.front()->GetAlbumData().title)
                   .find(nbase::Utf8ToWide(local_service::demo::kExactKeyword)) != WString::npos;
  }));
  // The service's marks are not shown.
  for (CSearchAlbumBox* card : Cards(*page)) {
    EXPECT_EQ(card->Find("title")->GetText().find(u"<em>"), WString::npos);
  }
  const std::size_t shown = Cards(*page).size();
  service().Release();
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_EQ(Cards(*page).size(), shown);
}

TEST_P(SearchPageTest, NoHitsARefusalAndALostConnectionEachSayWhy) {
  constexpr char kNoHits[] = "暂无搜索结果哦";
  constexpr char kRefused[] = "暂时无法搜索这个词，换一个试试";
  constexpr char kOffline[] = "网络连接失败，请检查网络后重试";
  Start();
  ui::Window* page = ShowPagedSearch();
  ASSERT_TRUE(page);
  auto* hot_list = page->Find<ui::ListBox>("hot_search_box");
  ASSERT_TRUE(WaitFor([&] {
    // Moves the hot list off its top first, so that the 0 expected after the next search is a real
    // return and not where it stood all along.
    if (hot_list->GetScrollPos().y > 0) return true;
    test::Wheel(page->Find("client"), -1);
    return false;
  }));

  Search(u"没有这样的剧");
  ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == kNoHits; }));
  // The hot list beside it shows from its heading.
  EXPECT_EQ(hot_list->GetScrollPos().y, 0);
  Screenshot("search-no-hits");

  // A server's error is no refusal of the word, even with the service's own refusal as its body.
  for (const Fault& error : {Fault::Fail(500), Fault::Reply(Fault::Refuse().text, 502)}) {
    // Each round goes back to the no-hits text first. Otherwise the offline text of the round
    // before would satisfy the wait below at once.
    Search(u"没有这样的剧");
    ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == kNoHits; }));
    service().Inject(SearchPath(), error, 1);
    Search(nbase::Utf8ToWide(local_service::demo::kPagedKeyword));
    ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == kOffline; })) << error.text;
  }

  Search(nbase::Utf8ToWide(local_service::demo::kRefusedKeyword));
  ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == kRefused; }));

  service().Inject(SearchPath(), Fault::HangUp(), 1);
  Search(nbase::Utf8ToWide(local_service::demo::kPagedKeyword));
  ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == kOffline; }));
  Screenshot("search-offline");
  test::Click("retry_btn");
  EXPECT_TRUE(WaitFor([&] { return Cards(*page).size() >= 10; }));
}

TEST_P(SearchPageTest, AnAnswerThatDoesNotReadIsALostConnectionWithItsRetry) {
  constexpr char kOffline[] = "网络连接失败，请检查网络后重试";
  Start();
  ui::Window* page = ShowPagedSearch();
  ASSERT_TRUE(page);
  const std::string list = ByEdition("fuzzySeasonList", "searchDramaList");
  // Wraps the data in an envelope with the success code, so that only the data can be what fails
  // to read.
  const auto answer = [](const std::string& data) {
    return Fault::Reply(R"({"code":"0000","msg":"","data":)" + data + "}");
  };
  // From the outside in: no JSON at all, an object where the list belongs, hits without any field,
  // and one field of the wrong type, which is a text for a count in edition A and a list for a
  // cover in edition B.
  for (const Fault& unreadable :
       {Fault::Reply("<html>"), answer("{\"" + list + "\":{}}"),
        answer("{\"" + list + "\":[{},{},{}]}"),
        answer(ByEdition(R"({"fuzzySeasonList":[],"seriesList":[{"count":"x"}]})",
                         R"({"searchDramaList":[{"id":3,"title":"三","cover":[]}]})"))}) {
    Search(u"没有这样的剧");
    ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == "暂无搜索结果哦"; }));
    service().Inject(SearchPath(), unreadable, 1);
    Search(nbase::Utf8ToWide(local_service::demo::kPagedKeyword));
    ASSERT_TRUE(WaitFor([&] { return EmptyText(*page) == kOffline; })) << unreadable.text;
    EXPECT_TRUE(Cards(*page).empty()) << unreadable.text;
  }
  // The retry repeats the last search, whose single bad answer is used up by now.
  test::Click("retry_btn");
  EXPECT_TRUE(WaitFor([&] { return Cards(*page).size() >= 10; }));

  // A further page that does not read is asked for again, not taken for the end.
  const std::size_t shown = Cards(*page).size();
  service().Inject(SearchPath(), answer("{\"" + list + "\":{}}"), 1);
  // The target is worked out anew at each call: with n requests so far, the first waits for n + 1,
  // which gets the bad page, and the second for n + 2, which asks again.
  WheelUntilAsked(*page, service().Requests(SearchPath()).size() + 1);
  WheelUntilAsked(*page, service().Requests(SearchPath()).size() + 1);
  EXPECT_TRUE(WaitFor([&] { return Cards(*page).size() > shown; }));
}

TEST_P(SearchPageTest, ARewardKeywordBringsTheVipPopUp) {
  Start();
  bool shown = false;
  // Set up before the search, so the pop-up is answered whenever it opens; the number of days is
  // read before the click that closes it.
  test::When([] { return test::Find("vip_awarded_days") != nullptr; },
             [&] {
               shown = test::TextOf("vip_awarded_days") == "7";
               test::Click("ok_btn");
             });
  Search(nbase::Utf8ToWide(local_service::demo::kRewardKeyword));
  ASSERT_TRUE(WaitForPage());
  EXPECT_TRUE(WaitFor([&] { return shown; }));
  EXPECT_TRUE(WaitFor([&] {
    return main_frame().IsEnabled() && !ui::IsWindowVisible(main_frame().GetObscureCoverHwnd());
  }));
}

TEST_P(SearchPageTest, ACardPlaysItsDrama) {
  Start();
  ui::Window* page = ShowPagedSearch();
  ASSERT_TRUE(page);
  // The second card, so that a page which plays its first hit whatever was clicked would fail.
  CSearchAlbumBox* card = Cards(*page)[1];
  // Its frame, whose width follows the page's, goes by the edition's name.
  const ui::Control* frame = card->Find(ByEdition("search_album_content", "search_root"));
  EXPECT_NE(frame, nullptr);
  EXPECT_EQ(card->Find("search_root") == nullptr, GetParam() == EditionId::kA);
  test::Click(card->Find("play"));
  ASSERT_TRUE(WaitForRequest("/app/drama/page"));
  EXPECT_EQ(service().Requests("/app/drama/page").back().Param("dramaId"),
            std::to_string(card->GetAlbumData().id));
}

FOR_BOTH_EDITIONS(SearchPageTest);

// Instantiated below for edition A only, so kMixedSearch and searchAfter are used here directly
// instead of through SearchPath and CursorKey.
class MixedSearchTest : public SearchTest {};

TEST_P(MixedSearchTest, ExactHitsFoldSeriesTabAndRecommendationsLoadOnFirstShowing) {
  Start();
  Search(nbase::Utf8ToWide(local_service::demo::kExactKeyword));
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(test::WaitForControl("unfold_all"));
  EXPECT_TRUE(test::FindText(u"剩余1部作品"));
  ASSERT_TRUE(WaitForRequest(kRecommend, 1));
  // The promoted drama leads the related ones, and only once.
  std::vector<std::uint32_t> related;
  ASSERT_TRUE(WaitFor([&] {
    // WaitFor runs this again until it holds, so the ids of the last try have to go.
    related.clear();
    ui::ForEachControl(*page->GetRoot(), [&](ui::Control& control) {
      auto* card = dynamic_cast<CSearchVerticalAlbumBox*>(&control);
      if (!card || !card->IsShown()) return;
      // Climbs from the card to the root: only a card inside a recommendation box counts, and it
      // counts once.
      for (const ui::Control* box = card; box; box = box->GetParent()) {
        if (dynamic_cast<const CSearchTabsRecommendCardBox*>(box)) {
          related.push_back(card->GetAlbumData().dramaId);
          return;
        }
      }
    });
    return related.size() >= 5;
  }));
  EXPECT_EQ(std::set<std::uint32_t>(related.begin(), related.end()).size(), related.size());
  Screenshot("mixed-search");

  // The second series' related dramas come when its tab is first shown, and only then.
  ASSERT_TRUE(WaitFor([&] { return test::FindAll("tab_title_box").size() == 2; }));
  auto* strip = dynamic_cast<ui::Box*>(test::FindAll("tab_title_box").back());
  test::Click(strip->GetItemAt(1));
  ASSERT_TRUE(WaitForRequest(kRecommend, 2));
  // Away and back again: the tab keeps what it loaded, so the requests stay at two, one for each
  // series.
  test::Click(strip->GetItemAt(0));
  test::Click(strip->GetItemAt(1));
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_EQ(service().Requests(kRecommend).size(), 2u);

  // Fuzzy hits page without repeats, though the service repeats one on every page.
  const std::string cursor = [&] {
    std::string last;
    // Each card overwrites the one before, which leaves the cursor of the last card, or an empty
    // text if there are none.
    for (const CSearchAlbumBox* card : Cards(*page)) last = card->GetAlbumData().searchAfter;
    return last;
  }();
  ASSERT_TRUE(WaitFor([&] {
    if (service().Requests(kMixedSearch).size() >= 3) return true;
    test::Wheel(page->Find("client"), -10);
    return false;
  }));
  EXPECT_EQ(service().Requests(kMixedSearch)[1].Param("searchAfter"), cursor);
  EXPECT_NE(service().Requests(kMixedSearch)[2].Param("searchAfter"), cursor);
  std::set<std::int64_t> fuzzy;
  for (const CSearchAlbumBox* card : Cards(*page)) {
    // Only cards marked "0" go into the set; the others are passed over, so an id that both kinds
    // share is no failure.
    if (card->GetExtraTrackParams().at("UM_Key_SearchAccurate") != "0") continue;
    EXPECT_TRUE(fuzzy.insert(card->GetAlbumData().id).second) << card->GetAlbumData().id;
  }
  // Shows that a repeat did arrive and was noticed; without it the check for unique ids could pass
  // on answers that held none.
  EXPECT_THAT(Log(), testing::HasSubstr("search result repeats."));
}

TEST_P(MixedSearchTest, RelatedDramasThatDoNotComeSaySoWithARetry) {
  Start();
  const auto related_cards = [](ui::Window& page) {
    std::size_t count = 0;
    ui::ForEachControl(*page.GetRoot(), [&](ui::Control& control) {
      auto* card = dynamic_cast<CSearchVerticalAlbumBox*>(&control);
      if (!card || !card->IsShown()) return;
      for (const ui::Control* box = card; box; box = box->GetParent()) {
        if (dynamic_cast<const CSearchTabsRecommendCardBox*>(box)) ++count;
      }
    });
    return count;
  };
  service().Inject(kRecommend, Fault::HangUp(), 1);
  Search(nbase::Utf8ToWide(local_service::demo::kExactKeyword));
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([] { return test::FindText(u"相关推荐加载失败"); }));
  EXPECT_EQ(related_cards(*page), 0u);
  test::Click("recommend_retry");
  ASSERT_TRUE(WaitForRequest(kRecommend, 2));
  ASSERT_TRUE(WaitFor([&] { return related_cards(*page) >= 5; }));
  EXPECT_FALSE(test::FindText(u"相关推荐加载失败"));

  // The second series' answer is empty: it says so too, and showing it again asks again.
  service().Inject(kRecommend, Fault::Reply(R"({"code":"0000","msg":"","data":[]})"), 1);
  ASSERT_TRUE(WaitFor([&] { return test::FindAll("tab_title_box").size() == 2; }));
  auto* strip = dynamic_cast<ui::Box*>(test::FindAll("tab_title_box").back());
  test::Click(strip->GetItemAt(1));
  ASSERT_TRUE(WaitForRequest(kRecommend, 3));
  ASSERT_TRUE(WaitFor([] { return test::FindText(u"相关推荐加载失败"); }));
  // Unlike a tab that has loaded, one left with an empty answer asks again when it is shown again,
  // which makes request four.
  test::Click(strip->GetItemAt(0));
  test::Click(strip->GetItemAt(1));
  ASSERT_TRUE(WaitForRequest(kRecommend, 4));
  EXPECT_TRUE(WaitFor([&] { return related_cards(*page) >= 5; }));
}

TEST_P(MixedSearchTest, APageOfRepeatsMovesTheCursorOn) {
  Start();
  Search(nbase::Utf8ToWide(local_service::demo::kExactKeyword));
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitFor([&] { return Cards(*page).size() > 3; }));
  const search::SearchAlbumStruct held = Cards(*page).back()->GetAlbumData();
  service().Inject(std::string(kMixedSearch) + "?",
                   Fault::Reply(R"({"code":"0000","msg":"","data":{)"
                                R"("fuzzySeasonList":[{"id":)" +
                                std::to_string(held.id) +
                                R"(,"title":"重复","searchAfter":"after-repeats"}]}})"),
                   1);
  const std::size_t shown = Cards(*page).size();
  ASSERT_TRUE(WaitFor([&] {
    // First page, page of repeats, and the page after it. A page of repeats adds no card, so a
    // cursor taken from the last card shown would ask for the same place again.
    if (service().Requests(kMixedSearch).size() >= 3) return true;
    test::Wheel(page->Find("client"), -10);
    return false;
  }));
  EXPECT_EQ(service().Requests(kMixedSearch)[2].Param("searchAfter"), "after-repeats");
  EXPECT_GE(Cards(*page).size(), shown);
}

TEST_P(MixedSearchTest, AHoveredHotRowGrowsAndANarrowWindowShrinksTheCards) {
  Start();
  Search(nbase::Utf8ToWide(local_service::demo::kExactKeyword));
  ui::Window* page = WaitForPage();
  ASSERT_TRUE(page);
  std::vector<CSearchHotlistAlbumBox*> rows;
  ASSERT_TRUE(WaitFor([&] {
    rows = page->Find<ui::Box>("hot_search_items")->GetItems<CSearchHotlistAlbumBox>();
    return rows.size() == 15;
  }));
  test::Hover(rows[3]);
  ASSERT_TRUE(WaitFor([&] { return rows[3]->GetFixedHeight() == 92; }));
  EXPECT_EQ(rows[2]->GetFixedHeight(), 44);
  Screenshot("mixed-hot-row");
  test::MoveMouseAway();
  EXPECT_TRUE(WaitFor([&] { return rows[3]->GetFixedHeight() == 44; }));

  main_frame().Resize({1600, 900});
  // From 1600 to 1100 the window loses 500 and a card 375, from 862 to 487, which is three
  // quarters of it.
  ASSERT_TRUE(WaitFor([&] { return Cards(*page).front()->GetFixedWidth() == 862; }));
  main_frame().Resize({1100, 800});
  EXPECT_TRUE(WaitFor([&] { return Cards(*page).front()->GetFixedWidth() == 487; }));
}

INSTANTIATE_TEST_SUITE_P(Edition, MixedSearchTest, testing::Values(EditionId::kA),
                         [](const auto&) { return "A"; });

}  // namespace
