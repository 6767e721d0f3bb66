/*
 * Drives the client's channel pages in both editions against a local service and checks rows,
 * cards, posters and usage events. Rows are found by their title on screen, and the drama ids of a
 * row's cards serve as its fingerprint for telling whether it changed. Faults are injected before
 * the click that sends the request, and are cleared or released afterwards to let the client
 * recover. To show that an answer changed nothing, a test refreshes another row as a witness and
 * waits for that one to change.
 */
#include <set>

#include "QvClient/frame/main/main_frame.h"
#include "QvClient/ui/catalogue/magic_cube_box.h"
#include "platform/kit/theme.h"
#include "tests/support/client/client_test.h"

namespace {

using local_service::Fault;
using test::WaitFor;
using test::WaitForText;

constexpr char kRefreshRequest[] = "/section/search/change";

// The row with this title, once the page has it.
CHCacheCardBox* Row(WStringView title) {
  EXPECT_TRUE(WaitForText(title));
  // Climbs from the label through its parents until one is a card row, so the title must be unique
  // enough for the first match to lie inside the wanted row.
  for (ui::Control* control = test::FindText(title); control; control = control->GetParent()) {
    if (auto* row = dynamic_cast<CHCacheCardBox*>(control)) return row;
  }
  // The callers use the result unchecked, so a missing row ends the test here instead of handing
  // them a null.
  throw std::runtime_error("No such row.");
}

std::vector<CAlbumBox*> Cards(CHCacheCardBox* row) {
  return row->Find<ui::Box>("card_container")->GetItems<CAlbumBox>();
}

std::vector<int> Dramas(CHCacheCardBox* row) {
  std::vector<int> dramas;
  for (const CAlbumBox* card : Cards(row)) dramas.push_back(card->GetAlbumData().dramaId);
  return dramas;
}

// The places in the row of the cards that show. Each must show whole.
std::vector<int> ShownCards(CHCacheCardBox* row) {
  test::Settle();
  const ui::Box* container = row->Find<ui::Box>("card_container");
  std::vector<int> shown;
  for (const CAlbumBox* card : Cards(row)) {
    // A card slid out of the container may still count as visible, so its position is compared as
    // well.
    if (!card->IsVisible() || !card->GetPos().Intersects(container->GetPos())) continue;
    EXPECT_TRUE(container->GetPos().Contains(card->GetPos()));
    // The index counts the container's items from its start, hidden ones included, so the first
    // entry tells how far the row has slid.
    shown.push_back(container->GetItemIndex(card));
  }
  return shown;
}

bool HasPosters(CHCacheCardBox* row) {
  // Also true of a row without cards, so callers need a row that is already filled.
  return std::ranges::none_of(
      Cards(row), [](CAlbumBox* card) { return card->Find("poster")->GetBkImage().empty(); });
}

class ChannelPageTest : public test::EditionsTest {
 protected:
  void StartAt(ui::Size size) {
    Start();
    main_frame().Resize(size);
    test::Settle();
  }

  void ScrollToEnd() {
    // The point must lie over the list, because the wheel goes to what is under the pointer. The
    // loop ends only when the list reports its end.
    auto* list = main_frame().Find<ui::ListBox>("client");
    while (!list->IsAtEnd()) test::Wheel(main_frame().ClientToScreen({600, 560}), -5);
  }

  // Returns once all that was asked for before has been answered and handled.
  void WaitForAnswers(CHCacheCardBox* witness) {
    // The witness loses its old cards in this, so a row whose cards are to be compared later must
    // not be its own witness. A failed assertion leaves only this helper; the test itself runs on.
    const std::vector<int> before = Dramas(witness);
    test::Click(witness->Find("refresh_btn"));
    ASSERT_TRUE(WaitFor([&] { return Dramas(witness) != before; }));
  }
};

TEST_P(ChannelPageTest, PostersLoadAsRowsScrollInAndComeFromTheCacheAfterARestart) {
  const std::string poster =
      service().PosterUrl(local_service::demo::kRefusedDrama) + "-w400jpg";  // In the last row.
  StartAt({1280, 720});
  CHCacheCardBox* first = Row(u"正在热播");
  ASSERT_TRUE(WaitFor([&] { return HasPosters(first); }));
  Screenshot("home");
  // The last row is still below the window's edge, so its poster must not have been asked for.
  EXPECT_TRUE(service().Requests(poster).empty());

  // The first run downloads the poster. The second has a restarted client, which must find it in
  // the cache: the count stays at 1.
  for (int run = 0; run < 2; ++run) {
    if (run > 0) Restart();
    CHCacheCardBox* last = Row(u"放映实验室");
    ScrollToEnd();
    ASSERT_TRUE(WaitFor([&] { return HasPosters(last); }));
    EXPECT_EQ(service().Requests(poster).size(), 1u);
  }
}

TEST_P(ChannelPageTest, TheWidthGivesFiveToEightColumns) {
  Start();
  CHCacheCardBox* row = Row(u"口碑之选");
  // Each pair of widths marks the two ends of a column count: 1279 still gives 5, 1280 gives 6.
  const std::pair<int, std::size_t> cases[] = {{1024, 5}, {1279, 5}, {1280, 6}, {1599, 6},
                                               {1600, 7}, {1919, 7}, {1920, 8}, {2560, 8}};
  for (const auto& [width, columns] : cases) {
    main_frame().Resize({width, 720});
    // This lets layout settle first, so the height read next belongs to the new width.
    EXPECT_EQ(ShownCards(row).size(), columns) << width;
    EXPECT_GE(Cards(row)[0]->Find("desc")->GetHeight(), 16) << width;
  }
}

TEST_P(ChannelPageTest, SlidingReachesEveryCardBothWays) {
  StartAt({1280, 720});
  CHCacheCardBox* row = Row(u"口碑之选");
  ui::Control* left = row->Find("left_slide_btn");
  ui::Control* right = row->Find("right_slide_btn");
  ASSERT_EQ(Cards(row).size(), 16u);
  EXPECT_FALSE(left->IsVisible());

  // Sixteen cards in six columns. Right goes from 0 to 6, then to 10 instead of 12, since 16 - 6
  // is the last start that fills the row. Left goes back to 4, then stops at 0 instead of -2.
  const std::pair<ui::Control*, int> clicks[] = {{right, 6}, {right, 10}, {left, 4}, {left, 0}};
  for (const auto& [button, first] : clicks) {
    test::Click(button);
    EXPECT_EQ(ShownCards(row).size(), 6u);
    EXPECT_EQ(ShownCards(row).front(), first);
    EXPECT_EQ(left->IsVisible(), first > 0);
    EXPECT_EQ(right->IsVisible(), first < 10);
  }

  // Slides away from the start first, so that the 0 below shows that new cards bring the row back.
  test::Click(right);
  WaitForAnswers(row);
  EXPECT_EQ(ShownCards(row).front(), 0);
}

TEST_P(ChannelPageTest, RefreshSwapsTheCardsAndAFailedOneKeepsThem) {
  StartAt({1280, 720});
  CHCacheCardBox* row = Row(u"正在热播");
  // A good refresh first: it makes the cards differ from those of the page, so falling back to the
  // first batch would be noticed too.
  WaitForAnswers(row);
  EXPECT_TRUE(WaitFor([&] { return HasPosters(row); }));
  const std::vector<int> second_batch = Dramas(row);

  // A card of the wrong shape spoils the answer, which would otherwise show a blank card.
  const Fault bad_card = Fault::Reply(
      R"({"code":"0000","data":[{"dramaId":"seven","title":"坏"},{"dramaId":8,"title":"好"}]})");
  // Each fault is spent on one request, which leaves the witness's refresh below to succeed.
  for (const Fault& fault : {Fault::HangUp(), Fault::Reply("[1]"), Fault::Refuse(), bad_card}) {
    service().Inject(kRefreshRequest, fault, 1);
    test::Click(row->Find("refresh_btn"));
  }
  WaitForAnswers(Row(u"口碑之选"));
  EXPECT_EQ(Dramas(row), second_batch);

  const auto requests = service().Requests(kRefreshRequest);
  EXPECT_EQ(requests[0].Param("sectionId"), "101");
  // The cursor moves on by 8 with the refresh that worked: 8 for the first click, 16 for the next.
  EXPECT_EQ(requests[0].Param("cursor"), "8");
  EXPECT_EQ(requests[1].Param("cursor"), "16");
}

TEST_P(ChannelPageTest, AReusedRowKeepsNothingOfItsLastSection) {
  StartAt({1280, 720});
  const auto subtitle = [](CHCacheCardBox* row) { return Cards(row)[0]->Find("desc")->GetText(); };
  CHCacheCardBox* slide_row = Row(u"口碑之选");
  const WString year = nbase::Utf8ToWide(Cards(slide_row)[0]->GetAlbumData().year + "·");
  // Only edition B puts the year before the subtitle in this kind of row. It is the trait that
  // must not survive the reuse.
  EXPECT_EQ(subtitle(slide_row).starts_with(year), GetParam() == EditionId::kB);

  // Keeps this refresh unanswered until the row belongs to another section.
  service().Inject(kRefreshRequest, Fault::Hold(), 1);
  test::Click(slide_row->Find("refresh_btn"));
  ASSERT_TRUE(WaitForRequest(kRefreshRequest));
  // The pool is first in, first out, so the row comes round as an ordinary one of the third
  // channel.
  test::Click(u"动漫");
  Row(u"新番推荐");
  test::Click(u"电影");
  Row(u"首映专区");
  test::Click(u"电视剧");
  CHCacheCardBox* reused = Row(u"本季新剧");
  // The rest means something only if this is the very same object.
  ASSERT_EQ(reused, slide_row);
  const std::vector<int> dramas = Dramas(reused);
  EXPECT_FALSE(
      subtitle(reused).starts_with(nbase::Utf8ToWide(Cards(reused)[0]->GetAlbumData().year + "·")));

  // The held answer now meets the reused row. Once another row's refresh has come through, the
  // cards must still be those of the new section.
  service().Release();
  WaitForAnswers(Row(u"热门剧集"));
  EXPECT_EQ(Dramas(reused), dramas);
}

TEST_P(ChannelPageTest, TheAnswerForAChannelThatWasLeftIsDropped) {
  Start();
  Row(u"正在热播");
  service().Inject("position=CHANNEL_COMIC", Fault::Hold());
  // The second channel is slowed so that the released answer of the first arrives while the page
  // still waits, which is when it could be shown by mistake.
  service().Inject("position=CHANNEL_MOVIE", Fault::Slow(std::chrono::seconds(1)));
  test::Click(u"动漫");
  ASSERT_TRUE(WaitForRequest("position=CHANNEL_COMIC"));
  EXPECT_FALSE(test::FindText(u"正在热播"));

  test::Click(u"电影");
  service().Release();
  bool showed_stale = false;
  EXPECT_TRUE(WaitFor([&] {
    // Remembers a sighting from an earlier poll, as stale rows might be replaced before the end.
    showed_stale = showed_stale || test::FindText(u"新番推荐");
    return test::FindText(u"首映专区");
  }));
  EXPECT_FALSE(showed_stale);
}

TEST_P(ChannelPageTest, AChannelThatDoesNotAnswerOffersARetry) {
  Start();
  Row(u"正在热播");
  // An answer that drips in byte by byte passes every read's time-out, but not the request's.
  for (const Fault& fault : {Fault::HangUp(), Fault::Throttle(1)}) {
    service().Inject("/v3plus/index/channel", fault);
    test::Click(u"动漫");
    ASSERT_TRUE(test::WaitForControl("retry_btn"));

    service().ClearFaults();
    test::Click("retry_btn");
    EXPECT_TRUE(test::WaitForControl("card_title"));
    // Goes back to the first channel, so that the next round's click is a change of channel again.
    test::Click(u"精选");
    ASSERT_TRUE(WaitForText(u"正在热播"));
  }
}

// Neither an error page nor an answer of the wrong shape passes for an empty channel or for blank
// tiles: the retry asks again.
TEST_P(ChannelPageTest, AnErrorPageOrAnAnswerThatDoesNotParseOffersARetry) {
  Start();
  Row(u"正在热播");
  // The last three parse as JSON and report success, but hold an object in place of a list, or ids
  // as strings where numbers belong.
  const Fault kFaults[] = {
      Fault::Fail(500),
      Fault::Reply("<html>portal</html>"),
      Fault::Reply(R"({"code":"0000","data":{"bannerTop":{"banners":[]},"sections":[]}})"),
      Fault::Reply(R"({"code":"0000","data":{"bannerTop":[{"id":"7","imgUrl":"a.jpg"}],
                       "sections":[]}})"),
      Fault::Reply(R"({"code":"0000","data":{"bannerTop":[],"sections":[{"id":5,
                       "sectionType":"VIDEO_RECOMMEND","sectionContents":[{"dramaId":"8"}]}]}})"),
  };
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    SCOPED_TRACE(i);
    service().Inject("/v3plus/index/channel", kFaults[i]);
    test::Click(u"动漫");
    ASSERT_TRUE(test::WaitForControl("retry_btn"));
    // The text of an empty channel would hide the failure.
    EXPECT_FALSE(test::FindText(u"暂无内容，去别处看看吧"));
    if (i == 0) Screenshot("retry");
    service().ClearFaults();
    test::Click("retry_btn");
    EXPECT_TRUE(WaitForText(u"正在热播"));
  }
}

TEST_P(ChannelPageTest, AnEmptyChannelSaysSoInEditionB) {
  Start();
  Row(u"正在热播");
  test::Click(u"短剧");
  // Edition A shows no text for an empty channel, so the log is the one sign that both editions
  // give.
  ASSERT_TRUE(WaitFor([&] { return Log().find("of id 6 is empty.") != std::string::npos; }));
  Screenshot("empty");
  EXPECT_EQ(test::FindText(u"暂无内容，去别处看看吧") != nullptr, GetParam() == EditionId::kB);

  test::Click(u"VIP会员");
  ui::Label* title = Cards(Row(u"会员专享"))[0]->Find<ui::Label>("title");
  EXPECT_EQ(ui::ParseColor(title->GetStateTextColor(ui::State::kHot)), 0xFFFFDD99);
  EXPECT_FALSE(test::FindText(u"暂无内容，去别处看看吧"));
}

TEST_P(ChannelPageTest, EachCardIsExposedOnceAndAClickPlaysItsDrama) {
  StartAt({1280, 720});
  CHCacheCardBox* last = Row(u"放映实验室");
  ScrollToEnd();
  // Scrolling away, resizing and coming back would expose the cards again if the client did not
  // remember them.
  test::Wheel(last, 10);
  main_frame().Resize({1300, 740});
  ScrollToEnd();
  test::Click(Cards(last)[0]->Find("poster"));

  const std::string drama = std::to_string(local_service::demo::kFreeDrama);
  test::UsageEvent click = WaitForUsageEvent("UM_Event_ContentClick");
  EXPECT_EQ(click["UM_Key_ContentID"], drama);
  EXPECT_EQ(click["UM_Key_SourcePage"], "首页");
  EXPECT_EQ(click["UM_Key_SourceChannel"], "精选");
  // The section is reported as its id, a separator and its title.
  EXPECT_EQ(click["UM_Key_SourceSection"], "108#@#放映实验室");

  // Events arrive in order, so all exposures are there.
  std::multiset<std::string> exposed;
  // A multiset keeps duplicates, so a card reported twice counts 2 and fails.
  for (test::UsageEvent& event : UsageEvents("UM_Event_ContentExposure")) {
    exposed.insert(event["UM_Key_ExposureSection"] + "/" + event["UM_Key_ContentID"]);
  }
  for (const int id : Dramas(last)) {
    EXPECT_EQ(exposed.count("108#@#放映实验室/" + std::to_string(id)), 1u);
  }
  for (const int id : Dramas(Row(u"正在热播"))) {
    EXPECT_EQ(exposed.count("101#@#正在热播/" + std::to_string(id)), 1u);
  }

  EXPECT_NE(click["UM_Key_UUID"], "");
  // The episode's id is the drama's with 01 appended: drama 12 would ask for episode=1201.
  EXPECT_TRUE(WaitForRequest("episode=" + drama + "01"));
  EXPECT_EQ(UsageEvents("UM_Event_ContentClick").size(), 1u);
}

TEST_P(ChannelPageTest, ATileFollowsItsLink) {
  Start();
  ui::Control* tile = Row(u"主题片单")->Find("poster");
  ASSERT_TRUE(WaitFor([&] { return !tile->GetBkImage().empty(); }));
  test::Click(tile);
  // The drama is taken from the event, so the test checks that report and request agree without
  // knowing the tile's link.
  const std::string drama = WaitForUsageEvent("UM_Event_ContentClick")["UM_Key_SeasonID"];
  EXPECT_TRUE(WaitForRequest("dramaId=" + drama));
}

FOR_BOTH_EDITIONS(ChannelPageTest);

}  // namespace
