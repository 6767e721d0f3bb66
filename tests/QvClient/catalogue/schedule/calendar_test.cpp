/*
 * Runs the broadcast calendar in the client for both editions: choosing days, loading further
 * pages, the layout steps, exposure reports and the favourite button. Tests inject a day's dramas
 * for the next schedule request, click a day or the navigator entry, and wait for cards or
 * requests before they check. Cards are reused from day to day, so many checks ask whether
 * something of the former drama is left. The favourite tests also involve the shared favourites
 * model and the signed-in account.
 */
#include <set>

#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/model/account_model.h"
#include "QvClient/model/favorites_model.h"
#include "QvClient/ui/catalogue/play_date_album_box.h"
#include "tests/QvClient/catalogue/schedule/schedule_test.h"

namespace {

namespace demo = local_service::demo;
using local_service::Fault;
using test::Click;
using test::WaitFor;
using testing::ElementsAre;

constexpr char kSchedulePath[] = "/schedule/play/date/query";
constexpr char kStatePath[] = "/existence/subscriptions";

template <typename T = ui::Control>
T* Part(std::string_view name) {
  // Looks the window up anew on each call, so the calendar must be open by then.
  return test::FindWindow(EditionName("PlayDateWindowClass"))->Find<T>(name);
}

ui::ListBox& List() {
  return *Part<ui::ListBox>("client");
}

std::vector<CPlayDateAlbumBox*> Cards() {
  return List().GetItems<CPlayDateAlbumBox>();
}

// The strip starts a week before today, so index 7 is today and Day(-1) is index 6. An offset
// outside the strip throws from at().
ui::OptionBox* Day(int from_today) {
  return Part<ui::ListBox>("dates_box")->GetItems<ui::OptionBox>().at(7 + from_today);
}

bool WaitForCards(int count) {
  return WaitFor([=] { return List().GetCount() == count; });
}

// Takes the dramas as JSON objects joined by commas, without brackets. The day is marked as ended,
// so its first page is also its last.
Fault DayOf(const std::string& dramas) {
  return Fault::Reply(R"({"code":"0000","data":{"isEnd":true,"content":[)" + dramas + "]}}");
}

class CalendarTest : public ScheduleTest {
 protected:
  // The first page of today's dramas holds 20 cards. With the calendar already open, the same
  // click goes back to today.
  void OpenPage() {
    Click(u"播出时间表");
    ASSERT_TRUE(WaitForCards(20));
  }

  // Today holds drama 1030 alone, whose state has been asked for.
  void OpenSignedInOnOneDrama() {
    StartSignedIn();
    // Has to be in place before the click, which sends the schedule request it answers.
    service().Inject(kSchedulePath, DayOf(R"({"dramaId":1030,"title":"甲"})"), 1);
    Click(u"播出时间表");
    ASSERT_TRUE(WaitForCards(1));
    ASSERT_TRUE(WaitForRequest(kStatePath));
  }
};
FOR_BOTH_EDITIONS(CalendarTest);

TEST_P(CalendarTest, OpensOnTodayAndLoadsTheChosenDay) {
  Start();
  OpenPage();
  EXPECT_TRUE(Day(0)->IsSelected());
  EXPECT_THAT(Sent(kSchedulePath, "playShowDate"), ElementsAre(Day(0)->GetDataID()));

  // On a day without dramas the empty box shows; opening the page again must both select today and
  // hide that box.
  Click(Day(demo::kEmptyDay));
  ASSERT_TRUE(WaitFor([] { return Part("empty_box")->IsShown(); }));
  Screenshot("calendar-empty");
  OpenPage();
  EXPECT_TRUE(Day(0)->IsSelected());
  EXPECT_FALSE(Part("empty_box")->IsShown());

  service().Inject(kSchedulePath, DayOf(R"({"dramaId":0,"title":"无"},
      {"dramaId":1001,"title":"甲","dramaTypeDesc":"电视剧","year":2025,"area":"日本",
       "plotType":"爱情/悬疑"},
      {"dramaId":1002,"title":"乙","dramaTypeDesc":"电视剧","year":2025,"area":"日本"})"),
                   1);
  Click(Day(-1));
  ASSERT_TRUE(WaitForCards(2));
  // Four requests: the opening, the empty day, the second opening and yesterday.
  EXPECT_EQ(Sent(kSchedulePath, "playShowDate").size(), 4u);
  EXPECT_EQ(Sent(kSchedulePath, "playShowDate").back(), Day(-1)->GetDataID());
  // The slash in the plot types becomes the same dot as between the other parts. The second drama
  // has no plot type and must not end in a dot.
  EXPECT_EQ(Cards()[0]->Find("tags")->GetText(), u"电视剧·2025·日本·爱情·悬疑");
  EXPECT_EQ(Cards()[1]->Find("tags")->GetText(), u"电视剧·2025·日本");

  Click(Cards()[0]->Find("desc"));
  auto click = WaitForUsageEvent("UM_Event_ContentClick");
  EXPECT_EQ(click["UM_Key_ContentID"], "1001");
  EXPECT_EQ(click["UM_Key_SourcePage"], "排期表");
}

TEST_P(CalendarTest, TheWheelAppendsTheNextPageOnceAndThenTellsTheEnd) {
  Start();
  OpenPage();
  // Comes after the first page has loaded, so it hits the first request for page 2. That page is
  // then asked for again, which gives 1, 2, 2.
  service().Inject(kSchedulePath, Fault::Refuse(), 1);
  ASSERT_TRUE(WaitFor([] {
    // Checked on each try: the refused page must not cost the cards already there.
    EXPECT_GE(List().GetCount(), 20);
    WheelAtEnd(List());
    return Part("end_tip")->IsShown();
  }));
  EXPECT_THAT(Sent(kSchedulePath, "page"), ElementsAre("1", "2", "2"));
  std::set<std::uint32_t> dramas;
  // insert tells whether the id was new, so a drama that appears twice fails here.
  for (const auto* card : Cards()) EXPECT_TRUE(dramas.insert(card->GetAlbumData().dramaId).second);
  EXPECT_GT(dramas.size(), 20u);
  EXPECT_TRUE(Cards().back()->IsExposureReported());
  EXPECT_TRUE(WaitFor([] { return !Cards().back()->Find("poster")->GetBkImage().empty(); }));
  Screenshot("calendar-end");

  test::Wheel(&List(), 1);
  EXPECT_FALSE(Part("end_tip")->IsShown());
  OpenPage();
  EXPECT_EQ(List().GetScrollPos().y, 0);
}

TEST_P(CalendarTest, HasThreeWidthsAndArrowsWhereTheDaysDoNotFit) {
  Start();
  OpenPage();
  const struct {
    int page, column;
    // The widths lie next to the steps: 1281 still has the narrow column, 1383 the middle one and
    // 1384 the wide one. 880 comes last because the arrow checks after the loop need the narrow
    // layout.
    ui::Size card;
  } layouts[] = {{1281, 856, {888, 195}},
                 {1384, 1384, {1384, 268}},
                 {1383, 1282, {1264, 268}},
                 {880, 856, {888, 195}}};
  for (const auto& layout : layouts) {
    ResizePage(layout.page, 720);
    EXPECT_EQ(Part("page_box")->GetWidth(), layout.column);
    EXPECT_EQ(Cards()[0]->GetPos().GetSize(), layout.card);
    // In the narrow layout the card, at 888, is wider than the column of 856, yet its button must
    // stay within the list.
    EXPECT_TRUE(List().GetPos().Contains(Cards()[0]->Find("favor")->GetPos()));
    EXPECT_TRUE(WaitFor([&] { return Part("left_scroll")->IsShown() == (layout.column == 856); }));
    test::Hover(Cards()[1]->Find("tags"));
    Screenshot("calendar-" + std::to_string(layout.page));
  }

  auto* dates = Part<ui::ListBox>("dates_box");
  // From 40 a step to the left stops at 0 instead of going below it. A step to the right from
  // there moves by 100.
  dates->SetScrollPosX(40);
  Click("left_scroll");
  EXPECT_EQ(dates->GetScrollPos().x, 0);
  Click("left_scroll");
  EXPECT_FALSE(Part("left_scroll")->IsEnabled());
  Click("right_scroll");
  EXPECT_EQ(dates->GetScrollPos().x, 100);
  EXPECT_TRUE(Part("left_scroll")->IsEnabled());
}

TEST_P(CalendarTest, FavouritesFlipWithTheAnswerAndStayWithTheirDrama) {
  Start();
  service().Inject(kSchedulePath, DayOf(R"({"dramaId":1030,"title":"甲"})"), 1);
  Click(u"播出时间表");
  ASSERT_TRUE(WaitForCards(1));
  ui::Control* favor = Part("favor");
  ui::Control* unfavor = Part("unfavor");
  // Without an account the button only leads to the login window, and no favourite request may go
  // out.
  ExpectLoginWindowFrom(favor);
  EXPECT_TRUE(service().Requests("/behavior/v4/").empty());

  SignIn();
  Click(favor);
  ASSERT_TRUE(test::WaitForText(u"收藏成功"));
  Screenshot("calendar-favourite");
  service().Inject("/focus/", Fault::Refuse(), 1);
  // The refused removal must leave the card marked as a favourite.
  Click(unfavor);
  ASSERT_TRUE(WaitFor([&] { return Log().find("delete favorite failed: ") != std::string::npos; }));
  EXPECT_TRUE(unfavor->IsVisible());

  // The one card serves another drama, and then the first again.
  service().Inject(kSchedulePath, DayOf(R"({"dramaId":1031,"title":"乙"})"), 1);
  // With the state of drama 1031 held back, the card must already have dropped the mark of drama
  // 1030.
  service().Inject(kStatePath, Fault::Hold(), 1);
  // Counted before the click, so that the wait below cannot be met by an earlier request.
  const std::size_t asked = service().Requests(kStatePath).size();
  Click(Day(1));
  ASSERT_TRUE(WaitForRequest(kStatePath, asked + 1));
  EXPECT_TRUE(favor->IsVisible());
  service().Release();
  service().Inject(kSchedulePath, DayOf(R"({"dramaId":1030,"title":"甲"})"), 1);
  Click(Day(2));
  ASSERT_TRUE(WaitFor([&] { return unfavor->IsVisible(); }));
  Click(unfavor);
  ASSERT_TRUE(test::WaitForText(u"已取消收藏"));

  // A favourite request answered with code 3001 still ends with the drama marked as a favourite.
  service().Inject("/focus/", Fault::Reply(R"({"code":"3001"})"), 1);
  Click(favor);
  EXPECT_TRUE(WaitFor([&] { return unfavor->IsVisible(); }));
}

TEST_P(CalendarTest, ACardTellsTheOthersOfItsDramaAndFollowsThem) {
  OpenSignedInOnOneDrama();
  auto& favorites = CFavoritesModel::GetInstance();

  Click("favor");
  ASSERT_TRUE(test::WaitForText(u"收藏成功"));
  EXPECT_EQ(favorites.Find(1030), true);
  // As another card of the drama does, in another window.
  favorites.Set(1030, false);
  EXPECT_TRUE(Part("favor")->IsVisible());
  // A change to another drama must leave this card alone. Both changes are checked without
  // waiting, as the card follows the model at once.
  favorites.Set(1031, true);
  EXPECT_TRUE(Part("favor")->IsVisible());
}

// A state that the service would not tell leaves the card as far as this run knows its drama.
TEST_P(CalendarTest, ARefusedStateIsNoNewsOfTheFavourite) {
  OpenSignedInOnOneDrama();
  Click("favor");
  ASSERT_TRUE(test::WaitForText(u"收藏成功"));

  service().Inject(kSchedulePath, DayOf(R"({"dramaId":1030,"title":"甲"})"), 1);
  service().Inject(kStatePath, Fault::Refuse());
  const std::size_t asked = service().Requests(kStatePath).size();
  Click(Day(1));
  ASSERT_TRUE(WaitForRequest(kStatePath, asked + 1));
  // The mark was visible before the refusal as well, so the check means something only after the
  // answer has been handled.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_TRUE(Part("unfavor")->IsVisible());
  EXPECT_FALSE(Part("favor")->IsVisible());
}

// What one account favours is not shown to the next, nor to nobody.
TEST_P(CalendarTest, ACardFollowsTheAccount) {
  OpenSignedInOnOneDrama();
  Click("favor");
  ASSERT_TRUE(test::WaitForText(u"收藏成功"));
  ASSERT_TRUE(Part("unfavor")->IsVisible());

  CInterfaceComponent::GetLoginInterface()->Logout();
  ASSERT_TRUE(WaitFor([] { return !CAccountModel::GetInstance().IsSignedIn(); }));
  // The card changes on logout, without a new day being loaded.
  EXPECT_TRUE(Part("favor")->IsVisible());
  EXPECT_FALSE(Part("unfavor")->IsVisible());

  const std::size_t asked = service().Requests(kStatePath).size();
  SignIn(demo::kVipPhone);
  ASSERT_TRUE(WaitForRequest(kStatePath, asked + 1));
  // The other account's state must have arrived first, since the unmarked button is already
  // showing from the logout.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_TRUE(Part("favor")->IsVisible());

  SignIn();
  EXPECT_TRUE(WaitFor([] { return Part("unfavor")->IsVisible(); }));
}

TEST_P(CalendarTest, AReusedCardIgnoresTheAnswerForItsFormerDrama) {
  StartSignedIn();
  service().Inject(kSchedulePath, DayOf(R"({"dramaId":1030,"title":"甲"})"), 1);
  Click(u"播出时间表");
  ASSERT_TRUE(WaitForRequest(kStatePath));

  service().Inject(kSchedulePath, Fault::Hold(), 1);
  Click(Day(1));
  ASSERT_TRUE(WaitForRequest(kSchedulePath, 2));
  Click("favor");  // Its answer comes after the new day's.
  // With the new drama's state held back, only the late answer for drama 1030 could mark the
  // reused card.
  service().Inject(kStatePath, Fault::Hold(), 1);
  service().Release();
  ASSERT_TRUE(WaitForRequest(kStatePath, 2));
  test::Settle();
  EXPECT_NE(Cards()[0]->GetAlbumData().dramaId, 1030u);
  EXPECT_FALSE(Cards()[0]->Find("unfavor")->IsVisible());
  EXPECT_FALSE(test::FindText(u"收藏成功"));
  service().ClearFaults();
}

}  // namespace

namespace {

// An empty day has no list to scroll, so the wheel works on the empty box: down shows the end tip,
// up hides it again.
TEST_P(CalendarTest, TheFirstScreenfulIsReportedAndAnEmptyDayEndsAtOnce) {
  Start();
  OpenPage();
  // Before any scrolling: the cards that the page shows, and only those.
  ASSERT_TRUE(WaitFor([] { return Cards().front()->IsExposureReported(); }));
  EXPECT_FALSE(Cards().back()->IsExposureReported());

  // A day without dramas, and one whose dramas all lack an id.
  Click(Day(demo::kEmptyDay));
  ASSERT_TRUE(WaitFor([] { return Part("empty_box")->IsShown(); }));
  test::Wheel(Part("empty_box"), -1);
  EXPECT_TRUE(WaitFor([] { return Part("end_tip")->IsShown(); }));
  test::Wheel(Part("empty_box"), 1);
  EXPECT_TRUE(WaitFor([] { return !Part("end_tip")->IsShown(); }));

  service().Inject(kSchedulePath, DayOf(R"({"dramaId":0,"title":"无"})"), 1);
  Click(Day(-1));
  ASSERT_TRUE(WaitForRequest(kSchedulePath, 3));
  // The empty box still shows from the day before, so the answer must be handled before the checks
  // can tell anything.
  ASSERT_TRUE(test::WaitForThreads({kThreadNet}));
  EXPECT_TRUE(Part("empty_box")->IsShown());
  EXPECT_FALSE(List().IsShown());
}

}  // namespace
