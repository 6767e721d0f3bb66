/*
 * Drives the page of upcoming dramas through its window, against a local service whose answers can
 * be held, emptied or refused. The helpers look up the window, list, cards and player afresh at
 * each call, since a reload replaces the cards. After opening the page, the tests compare what the
 * service was asked, what the controls show and which card the video window covers. Slow effects
 * are waited for, while plain checks after a step demand that the effect came at once. A fault has
 * to be injected before the step that sends its request.
 */
#include <atomic>

#include "QvClient/data/thread_ids.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/upcoming_player_interface.h"
#include "QvClient/ui/catalogue/upcoming_album_box.h"
#include "platform/base/thread.h"
#include "player/player_messages.h"
#include "tests/QvClient/catalogue/schedule/schedule_test.h"
#include "tests/support/player/player_test.h"

namespace {

namespace demo = local_service::demo;
using local_service::Fault;
using test::Click;
using test::WaitFor;
using testing::ElementsAre;
using testing::EndsWith;

constexpr char kListPath[] = "/schedule/play/upcoming/query";

ui::Window& Content() {
  return *test::FindWindow(EditionName("UpcomingContentAreaWindow"));
}

ui::ListBox& List() {
  return *Content().Find<ui::ListBox>("client");
}

// The reference is good until the list is refilled. After a reload, call this again instead of
// keeping the old card.
CUpComingAlbumBox& Card(int index) {
  return *List().GetItems<CUpComingAlbumBox>().at(index);
}

ui::Control* PreviewArea(int index) {
  return Card(index).Find("upcoming_player_client");
}

CUpcomingPlayerInterface& Preview() {
  return *CInterfaceComponent::GetUpcomingPlayerInterface();
}

bool IsVideoShown() {
  return ui::IsWindowVisible(Preview().GetPlayerWindowHandle());
}

// Three things must agree: the video window is visible, the player names this card's drama, and
// the window covers exactly the card's preview area. The rectangles are in screen coordinates, so
// a video left behind by a scroll or a resize fails the check.
bool IsVideoOn(int index) {
  return IsVideoShown() && Preview().GetPlayingDramaId() == Card(index).GetName() &&
         ui::GetWindowRect(Preview().GetPlayerWindowHandle()) ==
             PreviewArea(index)->GetScreenRect();
}

bool WaitForCards(int count) {
  return WaitFor([=] { return List().GetCount() == count; });
}

class UpcomingTest : public ScheduleTest {
 protected:
  void OpenPage() {
    ResizePage(1136, 760);
    Click(u"即将上线");
    ASSERT_TRUE(WaitForCards(10));
  }

  // In this order every fourth drama has no preview.
  void OpenPageByTime() {
    OpenPage();
    // Both orders show ten cards, so the count cannot tell when the new ones are in. The weak
    // pointer turns empty once the old first card is destroyed, and that marks the reload.
    const nbase::WeakPtr<ui::Control> replaced = &Card(0);
    Click("order_by_time");
    Click("orderby_time_time");
    // A pointer left over a card would choose which preview plays.
    test::MoveMouseAway();
    ASSERT_TRUE(WaitFor([&] { return !replaced; }));
  }
};
FOR_BOTH_EDITIONS(UpcomingTest);

TEST_P(UpcomingTest, FourDropDownsFilterAndEachShowingResetsThem) {
  Start();
  OpenPage();
  const struct {
    const char *button, *option, *caption, *key, *value;
    int height;
  } choices[] = {
      {"order_by_time", "orderby_time_time", "按时间排序", "orderType", "2", 46},
      {"order_by_month", "orderby_month_next", "下个月", "playMonthType", "2", 80},
      {"order_by_country", "orderby_country_japan", "日本", "location", "日本", 114},
      {"order_by_category", "orderby_category_series", "纪录片", "dramaType", "DOCUMENTARY", 114},
  };
  for (const auto& choice : choices) {
    Click(choice.button);
    const ui::Rect button = test::Find(choice.button)->GetScreenRect();
    const ui::Window* drop_down = test::FindWindow(EditionName("UpComingOptionUI"));
    ASSERT_TRUE(drop_down);
    // The list opens 8 below the button and is centred on it: half of the width 200 is taken off
    // the centre, so a button centred at x = 500 gives a list from 400 to 600.
    EXPECT_EQ(drop_down->GetRect(),
              ui::Rect::At({button.Center().x - 100, button.bottom + 8}, {200, choice.height}));
    Click(choice.option);
    EXPECT_TRUE(WaitFor([&] { return Sent(kListPath, choice.key).back() == choice.value; }));
    EXPECT_EQ(test::TextOf(choice.button), choice.caption);
    Screenshot(std::string("upcoming-") + choice.button);
    test::MoveMouseAway();
    EXPECT_FALSE(drop_down->IsVisible());
  }
  // The country chosen one round earlier goes out again with the category request, so the filters
  // add up instead of replacing one another.
  EXPECT_EQ(Sent(kListPath, "location").back(), "日本");

  service().Inject(kListPath, Fault::Reply(R"({"code":"0000","data":{"content":[]}})"), 1);
  Click("order_by_category");
  Click("orderby_category_film");
  ASSERT_TRUE(WaitFor([] { return Content().Find("empty_box")->IsShown(); }));

  OpenPage();
  EXPECT_FALSE(Content().Find("empty_box")->IsShown());
  EXPECT_EQ(test::TextOf("order_by_country"), "国别");
  Click("order_by_country");
  EXPECT_TRUE(test::Find<ui::Option>("orderby_country_all")->IsSelected());
}

TEST_P(UpcomingTest, FailedAndLatePagesNeitherWipeNorSkipNorRepeat) {
  Start();
  OpenPage();
  // The second page fails twice in different ways, once with an empty answer and once refused,
  // before a third request gets through.
  service().Inject("page=2", Fault::Empty(), 1);
  service().Inject("page=2", Fault::Refuse(), 1);
  ASSERT_TRUE(WaitFor([] {
    // Checked at every poll: a failed page must leave the ten cards already there untouched.
    EXPECT_GE(List().GetCount(), 10);
    WheelAtEnd(List());
    return List().GetCount() == demo::kUpcomingDramas;
  }));
  WheelAtEnd(List());
  // Page 2 appears three times, two failures and a success, and page 3 once. The extra wheel turn
  // at the full list asks for nothing more.
  EXPECT_THAT(Sent(kListPath, "page"), ElementsAre("1", "1", "2", "2", "2", "3"));

  OpenPage();
  // Page 2 of the old order is held back while the order changes. When it is released late, its
  // cards must not be added to the new list, so the count stays at 10 and the scroll position at
  // 0.
  service().Inject(kListPath, Fault::Hold(), 1);
  ASSERT_TRUE(WaitFor([&] {
    WheelAtEnd(List());
    return Sent(kListPath, "page").back() == "2";
  }));
  Click("order_by_time");
  Click("orderby_time_time");
  service().Release();
  const std::string first_by_time = std::to_string(demo::kFreeDrama + demo::kReleasedDramas);
  ASSERT_TRUE(WaitFor([&] { return Card(0).GetName() == first_by_time; }));
  EXPECT_EQ(List().GetCount(), 10);
  EXPECT_EQ(List().GetScrollPos().y, 0);
}

TEST_P(UpcomingTest, ThePreviewStaysOnItsCardAndPassesOnAsTheListScrolls) {
  Start();
  OpenPageByTime();
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(0); }));
  EXPECT_TRUE(test::Find("volume_btn"));
  Screenshot("upcoming");

  List().SetScrollPosY(40);
  EXPECT_TRUE(IsVideoOn(0));
  EXPECT_FALSE(ui::IsWindowVisible(Preview().GetCoverWindowHandle()));
  // Turned near the right edge of the list, because a wheel turn over the middle of a playing
  // preview changes the volume instead of scrolling.
  test::Wheel(test::PointIn(&List(), 0.95, 0.5), -1);
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(1); }));

  // Three card heights bring the card with index 3 to the top, a fourth drama and so one without a
  // video. Its still picture is expected to change instead, which is why the current one is noted
  // first.
  List().SetScrollPosY(3 * Card(0).GetHeight());
  EXPECT_FALSE(IsVideoShown());
  const std::string picture = PreviewArea(3)->GetBkImage();
  EXPECT_TRUE(WaitFor([&] { return PreviewArea(3)->GetBkImage() != picture; }));

  test::Hover(PreviewArea(4));
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(4); }));
  test::MoveMouseAway();
  ResizePage(1456, 1000);
  EXPECT_EQ(List().GetWidth(), 1432);
  EXPECT_EQ(PreviewArea(4)->GetPos().GetSize(), (ui::Size{690, 388}));
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(2); }));
  Screenshot("upcoming-wide");

  Click(u"播出时间表");
  EXPECT_EQ(Preview().GetPlayingDramaId(), "");
  EXPECT_FALSE(IsVideoShown());
}

TEST_P(UpcomingTest, TheCoverSetsTheSoundAndOpensTheDrama) {
  Start();
  OpenPageByTime();
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(0); }));
  Click("volume_btn");
  EXPECT_TRUE(test::Find("mute_btn"));
  EXPECT_EQ(Preview().GetPlayingDramaId(), Card(0).GetName());

  const ui::Point center = test::PointIn(PreviewArea(0), 0.5, 0.5);
  // The expected 95 fits a step of 5 with a cap at 100: 98 goes up to 100, then down to 95.
  // Without the cap, the two turns would cancel out and end at 98 again.
  Preview().SetVolume(98);
  test::Wheel(center, 1);
  test::Wheel(center, -1);
  EXPECT_EQ(Preview().GetVolume(), 95);
  EXPECT_EQ(List().GetScrollPos().y, 0);

  test::MoveMouseAway();
  EXPECT_FALSE(test::Find("root_btn"));
  test::Hover(center);
  Click("root_btn");
  auto click = WaitForUsageEvent("UM_Event_ContentClick");
  EXPECT_EQ(click["UM_Key_ContentID"], Card(0).GetName());
  EXPECT_EQ(click["UM_Key_SourceChannel"], "即将上线");
  EXPECT_TRUE(test::PlayerWindow().IsVisible());

  // Neither the resting pointer nor a scroll brings the stopped video back.
  test::AdvanceClock(std::chrono::milliseconds(100));
  List().SetScrollPosY(10);
  EXPECT_EQ(Preview().GetPlayingDramaId(), "");
  EXPECT_FALSE(IsVideoShown());
}

TEST_P(UpcomingTest, ThePreviewLoopsButStopsAtAnErrorEvenUnderThePointer) {
  Start();
  OpenPageByTime();
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(0); }));
  const HWND video = Preview().GetPlayerWindowHandle();
  // The count before the end of playback is the baseline: one more request for the video shows
  // that it was started again.
  const std::size_t fetches = service().Requests(".mp4").size();
  ui::SendMessage(video, WM_PLAYER_STATE_CHANGED, 0, player::PlayerState_End);
  ASSERT_TRUE(WaitForRequest(".mp4", fetches + 1));
  test::Hover(PreviewArea(0));
  EXPECT_TRUE(IsVideoOn(0));

  ui::SendMessage(video, WM_PLAYER_STATE_CHANGED, 0, player::PlayerState_EncounteredError);
  // The pointer still rests on the card. The clock moves on to give a restart its chance, and none
  // may come until the pointer leaves and enters again.
  test::AdvanceClock(std::chrono::milliseconds(100));
  EXPECT_EQ(Preview().GetPlayingDramaId(), "");
  test::MoveMouseAway();
  test::Hover(PreviewArea(0));
  EXPECT_TRUE(WaitFor([] { return IsVideoOn(0); }));
}

TEST_P(UpcomingTest, AClickOnAnotherCardEndsThePreview) {
  Start();
  OpenPageByTime();
  ASSERT_TRUE(WaitFor([] { return IsVideoOn(0); }));
  Click(Card(1).Find("title"));
  EXPECT_FALSE(IsVideoShown());
  EXPECT_NE(PreviewArea(0)->GetForeImage(ui::State::kNormal), "");
  EXPECT_EQ(WaitForUsageEvent("UM_Event_ContentClick")["UM_Key_ContentID"], Card(1).GetName());
}

TEST_P(UpcomingTest, NoPreviewStartsOnAHiddenPageAndAMissingOneIsNotRetried) {
  Start();
  service().Inject(".mp4", Fault::Fail(404));
  service().Inject(kListPath, Fault::Hold(), 1);
  Click(u"即将上线");
  // Kept as a reference because the cards arrive after the tab has changed; the hidden page must
  // keep its list alive.
  const ui::ListBox& list = List();
  ASSERT_TRUE(WaitForRequest(kListPath));
  Click(u"播出时间表");
  service().Release();
  ASSERT_TRUE(WaitFor([&] { return list.GetCount() == 10; }));
  // Past the delay of the first preview, which would have begun at once.
  test::AdvanceClock(std::chrono::milliseconds(500));
  EXPECT_EQ(Preview().GetPlayingDramaId(), "");
  EXPECT_TRUE(service().Requests(".mp4").empty());

  OpenPage();
  ASSERT_TRUE(WaitForRequest(".mp4"));
  ASSERT_TRUE(WaitFor([] { return Preview().GetPlayingDramaId().empty(); }));
  EXPECT_NE(PreviewArea(0)->GetForeImage(ui::State::kNormal), "");
  EXPECT_FALSE(IsVideoShown());
}

TEST_P(UpcomingTest, ThePageCanGoWhileItsPreviewIsBeingOpened) {
  Start();
  service().Inject(".mp4", Fault::Hold());
  OpenPage();
  ASSERT_TRUE(WaitForRequest(".mp4"));
  test::FindWindow(EditionName("UpcomingWindow"))->Destroy();
  EXPECT_TRUE(WaitFor([] { return !CInterfaceComponent::GetUpcomingPlayerInterface(); }));

  service().ClearFaults();
  // Shared with the task, which may still be queued if the wait times out, and atomic because the
  // player's thread sets it. The task can run only once that thread is no longer busy with the
  // held video.
  const auto worker_is_free = std::make_shared<std::atomic<bool>>(false);
  nbase::ThreadManager::PostTask(kThreadUpcomingPlayer, [=] { *worker_is_free = true; });
  EXPECT_TRUE(WaitFor([&] { return worker_is_free->load(); }));
}

TEST_P(UpcomingTest, ReservingNeedsASignInAndFlipsTheButton) {
  Start();
  OpenPage();
  ASSERT_TRUE(WaitFor([] { return !Card(1).Find("subscribers")->GetText().empty(); }));
  EXPECT_THAT(test::TextOf("subscribers"), EndsWith("万人已预约"));
  ExpectLoginWindowFrom(Card(1).Find("subscribe"));
  EXPECT_TRUE(service().Requests("/focus/").empty());

  SignIn();
  Click(Card(1).Find("subscribe"));
  ASSERT_TRUE(test::WaitForText(u"收藏成功"));
  EXPECT_FALSE(Card(1).Find("subscribe")->IsVisible());
  EXPECT_EQ(WaitForUsageEvent("UM_Event_VideoBingeWatching")["UM_Key_VideoID"], Card(1).GetName());
  Screenshot("upcoming-reserved");

  // Clicking the open tab again reloads the cards, so the button's state is checked on a new card
  // and not on the one that was clicked.
  const nbase::WeakPtr<ui::Control> replaced = &Card(1);
  Click(u"即将上线");
  ASSERT_TRUE(WaitFor([&] { return !replaced; }));
  Click(Card(1).Find("un_subscribe"));
  ASSERT_TRUE(test::WaitForText(u"已取消收藏"));
  EXPECT_TRUE(Card(1).Find("subscribe")->IsVisible());
}

}  // namespace
