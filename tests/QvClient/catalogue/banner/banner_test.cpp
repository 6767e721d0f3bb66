/*
 * Drives the client through its carousel of posters and the videos that take a poster's place, and
 * checks what is shown and which usage events go out. The banner has a window of its own, which
 * the helpers look up by title on each call. A test therefore runs StartOnBanner before it uses
 * them, and recognises a slide by its title or by the name of its cached poster. Tick forces one
 * step of the carousel, while WaitFor covers whatever finishes in its own time.
 */
#include "QvClient/data/env/env_manager.h"
#include "QvClient/data/local/local_data.h"
#include "QvClient/frame/main/main_frame.h"
#include "QvClient/main/interfaces/banner_player_interface.h"
#include "QvClient/ui/catalogue/banner_album_box.h"
#include "QvClient/ui/catalogue/banner_click.h"
#include "tests/support/player/player_test.h"
#include "utility/file_system.h"

namespace {

using local_service::Fault;
using test::WaitFor;
using testing::HasSubstr;
namespace demo = local_service::demo;

// Aborts when the window does not exist, so callers can use the result unchecked, but only after
// the client has started.
ui::Window& Cover() {
  for (ui::Window* window : ui::Window::GetAll()) {
    if (window->GetTitle() == u"BannerPlayerCoverWindow") return *window;
  }
  std::abort();
}

// A window that exists but is hidden does not count, nor does one that was not created yet.
bool IsVideoShown() {
  return std::ranges::any_of(ui::Window::GetAll(), [](const ui::Window* window) {
    return window->GetTitle() == u"QvClientBannerPlayerAnchorWindow" && window->IsVisible();
  });
}

CBannerPlayerInterface& BannerPlayer() {
  return *CInterfaceComponent::GetBannerPlayerInterface();
}

// The index counts from 0. The control is looked up on each call and stays the property of its
// container.
ui::Control* Thumbnail(int index) {
  return Cover().Find<ui::Box>("card_container")->GetItemAt(index);
}

// Whether a slide button lies over any of the thumbnails in view.
bool IsAThumbnailCovered() {
  for (const char* name : {"left_slide_btn", "right_slide_btn"}) {
    const ui::Control* arrow = Cover().Find(name);
    // A hidden button can still have a place in the layout, so it is left out before the
    // rectangles are compared.
    if (!arrow->IsVisible()) continue;
    for (const ui::Control* thumbnail : Cover().Find<ui::Box>("card_container")->GetItems()) {
      if (thumbnail->GetVisibleRect().Intersects(arrow->GetVisibleRect())) return true;
    }
  }
  return false;
}

// Empty stands for two cases, a missing control and a control without a picture. StartOnBanner
// waits for this to end, and the video tests expect it while a video is shown.
std::string Poster() {
  const ui::Control* background = Cover().Find("banner_bk");
  return background ? background->GetBkImage() : "";
}

std::string Title() {
  return nbase::WideToUtf8(Cover().Find("hot_drama_title")->GetText());
}

// Stands in for the wait until the next step.
void Tick() {
  // A timer message sent by hand would arrive even if the timer were stopped, so its existence is
  // checked first. A failed assertion leaves only this helper; the calling test runs on.
  ASSERT_TRUE(Cover().HasTimer(kCarouselTimer));
  ui::SendMessage(Cover().GetHWND(), WM_TIMER, kCarouselTimer);
  test::Settle();
}

// Runs each test once per edition. The inherited constructors let BannerVideoTest pass a scenario
// of its own.
class BannerTest : public test::EditionsTest {
 protected:
  using EditionsTest::EditionsTest;

  // The poster arrives some time after the start, and a test that went on earlier would see an
  // empty background.
  void StartOnBanner() {
    Start();
    ASSERT_TRUE(WaitFor([] { return !Poster().empty(); }));
  }

  // Slides follow the drama ids: index 0 is kFreeDrama, index 1 the next id, and so on.
  std::string TitleOf(int index) { return service().DramaTitle(demo::kFreeDrama + index); }

  // The name of a cached file is made from the poster's URL, so finding it inside the background's
  // path tells which slide is drawn. The folder and the rest of the path do not matter.
  bool WaitForPoster(int index) {
    const std::string name = nbase::WideToUtf8(utility::fs::FileSystem::generate_file_name(
        service().media_base() + "/pictures/banner-" + std::to_string(demo::kFreeDrama + index) +
        ".jpg"));
    return WaitFor([&] { return Poster().find(name) != std::string::npos; });
  }

  // Other parts of the page report events of the same name; the content type keeps those of the
  // banner. Repeats stay in the list, which lets tests count them.
  std::vector<std::string> BannerEvents(std::string_view name) const {
    std::vector<std::string> titles;
    for (test::UsageEvent& event : UsageEvents(name)) {
      if (event["UM_Key_ContentType"] == "焦点图") titles.push_back(event["UM_Key_ContentName"]);
    }
    return titles;
  }
};
FOR_BOTH_EDITIONS(BannerTest);

TEST_P(BannerTest, GoesRoundAndHoldsUnderThePointer) {
  StartOnBanner();
  Screenshot("banner");
  EXPECT_FALSE(test::FindWindow(EditionName("NothingWindow"))) << "The loading window has gone.";
  EXPECT_EQ(Title(), TitleOf(0));
  // Two fifths of the width in whole numbers: a window 1160 wide has a banner 464 high.
  EXPECT_EQ(Cover().GetSize().height, main_frame().GetSize().width * 2 / 5);
  // ByEdition picks one of its two values by the edition under test, so the same line demands the
  // button in one edition and its absence in the other.
  EXPECT_EQ(test::Find("play") != nullptr, ByEdition(false, true));
  EXPECT_EQ(test::Find("right_slide_btn")->GetWindow() == &Cover(), ByEdition(false, true));

  // Slide 5 is chosen so that the first step leads to the last slide, 6, and the second one wraps
  // round to 0.
  test::Hover(Thumbnail(5));
  EXPECT_TRUE(WaitForPoster(5));
  EXPECT_FALSE(Cover().HasTimer(kCarouselTimer));
  EXPECT_FALSE(IsAThumbnailCovered());
  test::MoveMouseAway();
  Tick();
  EXPECT_EQ(Title(), TitleOf(6));
  EXPECT_FALSE(Thumbnail(6)->GetVisibleRect().IsEmpty()) << "The strip follows the carousel.";
  EXPECT_FALSE(IsAThumbnailCovered());
  Tick();
  EXPECT_EQ(Title(), TitleOf(0));
  // No Tick here: the real timer has to bring slide 1.
  EXPECT_TRUE(WaitFor([&] { return Title() == TitleOf(1); })) << "It goes on by itself.";

  const auto exposures = [&] { return BannerEvents("UM_Event_ContentExposure"); };
  // The slides shown were 0, 5, 6, 0 and 1. That makes four different ones, and slide 0 must be
  // reported once although it came twice.
  ASSERT_TRUE(WaitFor([&] { return exposures().size() >= 4; }));
  EXPECT_EQ(std::ranges::count(exposures(), TitleOf(0)), 1);
}

TEST_P(BannerTest, ALatePosterGoesToTheCacheButNotOnTheScreen) {
  StartOnBanner();
  // Holds back the poster of slide 1 until Release, so that it arrives when slide 2 is already on
  // the screen.
  service().Inject("banner-1002.jpg", Fault::Stall(1000), 1);
  // Slide 1 is asked for twice while its poster is still held back, and the pointer ends on slide
  // 2.
  for (const int index : {1, 2, 1, 2}) test::Hover(Thumbnail(index));
  ASSERT_TRUE(WaitForRequest("banner-1002.jpg"));
  service().Release();
  ASSERT_TRUE(WaitForPoster(2));

  const WString cached = utility::fs::FileSystem::get_album_cache_dir() +
                         utility::fs::FileSystem::generate_file_name(service().media_base() +
                                                                     "/pictures/banner-1002.jpg");
  ASSERT_TRUE(WaitFor([&] { return utility::fs::FileSystem::path_file_exists(cached); }));
  // The late file is in the cache by now. Settling gives a wrong redraw the time to happen before
  // the poster is checked again.
  test::Settle();
  EXPECT_TRUE(WaitForPoster(2));
  // The second visit to slide 1 must share the download under way instead of starting another.
  EXPECT_EQ(service().Requests("banner-1002.jpg-w2400jpg").size(), 1u);
}

TEST_P(BannerTest, TheBarStaysOnTopWhileThePageScrollsAndDragsTheWindow) {
  StartOnBanner();
  const ui::Rect before = main_frame().GetRect();
  // A spot on the bar, 560 to the right and 10 below the window's corner. The window has to move
  // by exactly the distance of the drag.
  const ui::Point grip = before.TopLeft() + ui::Point{560, 10};
  test::Drag(grip, grip + ui::Point{40, 30});
  EXPECT_EQ(main_frame().GetRect(), before.Moved({40, 30}));

  auto* list = main_frame().Find<ui::ListBox>("client");
  const int height = Cover().GetSize().height;
  test::Wheel("banner_btn", -1);
  ASSERT_GT(list->GetScrollPos().y, 0);
  // The banner window keeps the corner and the width of the main window and loses as much height
  // as the page has scrolled, so its lower edge moves with the page.
  EXPECT_EQ(Cover().GetRect(), ui::Rect::At(main_frame().GetRect().TopLeft(),
                                            {before.Width(), height - list->GetScrollPos().y}));

  // While the banner shows, its box keeps the keyboard, however the page scrolls.
  test::Click("main_search_edit");
  test::Type(u"归");
  test::Wheel("banner_btn", 1);
  test::Wheel(
      main_frame().GetRect().TopLeft() + ui::Point{700, main_frame().GetRect().Height() - 100}, -1);
  test::Type(u"鸿");
  EXPECT_EQ(test::TextOf("main_search_edit"), "归鸿");
  // The keyboard goes over with the text: typing goes on in the bar that shows.
  list->SetScrollPosY(height);
  // Each of the two windows has a search box of this name. With the banner scrolled out by its
  // full height, the one in the main window is found, and it must hold the text typed so far.
  EXPECT_EQ(test::Find("main_search_edit")->GetWindow(), &main_frame());
  EXPECT_FALSE(Cover().HasTimer(kCarouselTimer));
  test::Type(u"以");
  EXPECT_EQ(test::TextOf("main_search_edit"), "归鸿以");
  list->SetScrollPosY(0);
  EXPECT_EQ(test::Find("main_search_edit")->GetWindow(), &Cover());
  EXPECT_TRUE(Cover().HasTimer(kCarouselTimer));
  test::Type(u"南");
  EXPECT_EQ(test::TextOf("main_search_edit"), "归鸿以南");

  test::Click(u"动漫");
  ASSERT_TRUE(test::WaitForText(u"新番推荐"));
  EXPECT_FALSE(Cover().IsVisible());
  EXPECT_EQ(list->GetPos().top, 64) << "A page without a banner starts below the bar.";
}

TEST_P(BannerTest, TheBarKeepsSearchesAndShowsWhoIsSignedIn) {
  StartOnBanner();
  // A search of blanks must leave no entry, and the blank after the second text must be cut off,
  // which leaves one entry in the history.
  for (const WString text : {u"  ", u"归鸿 "}) {
    test::Click("main_search_edit");
    test::Type(text);
    test::PressKey(VK_RETURN);
  }
  EXPECT_EQ(local_data::GetSearchHistory(), std::vector<WString>{u"归鸿"});
  test::Click(u"电影");
  EXPECT_EQ(Cover().Find("main_search_edit")->GetText(), u"");

  EXPECT_EQ(test::Find("user_login_btn") != nullptr, ByEdition(false, true));
  EXPECT_EQ(test::Find("main_login_btn") != nullptr, ByEdition(true, false));
  EXPECT_FALSE(test::Find("main_vip_badge"));
  // Set before signing in, because the picture is requested after that. Without it the button has
  // to fall back to the pictures checked below.
  service().Inject("/pictures/avatar", Fault::Fail(404));
  SignIn(demo::kLapsedPhone);
  ASSERT_TRUE(test::WaitForControl("main_vip_badge"));
  EXPECT_THAT(test::Find("main_vip_badge")->GetBkImage(), HasSubstr("vip_invalid"));
  const ui::Control* avatar = test::Find("main_login_btn");
  EXPECT_EQ(avatar->GetBkImage(),
            ByEdition("main/main_login_btn_login_normal.png", "login/tip/avatar36.png"));
  EXPECT_EQ(avatar->GetStateImage(ui::State::kHot),
            ByEdition("main/main_login_btn_login_hot.png", ""));
}

TEST_P(BannerTest, NavigatorAndBannerWaitForADialog) {
  StartOnBanner();
  test::Click("main_login_box");
  // The clicks below prove something only once the dialog has disabled the main window.
  ASSERT_TRUE(WaitFor([&] { return !main_frame().IsEnabled(); }));
  test::Click(u"电影");
  test::Click("main_minbtn");
  EXPECT_EQ(main_frame().pages().GetCurrentPageName(), "精选");
  EXPECT_FALSE(main_frame().IsMinimized());
}

TEST_P(BannerTest, AClickPlaysTheDramaAndIsReportedOnce) {
  StartOnBanner();
  test::Click(Thumbnail(1));
  ASSERT_TRUE(test::WaitForPlaying());
  EXPECT_EQ(test::Model().detail().dramaInfo.dramaId, demo::kFreeDrama + 1);
  test::UsageEvent click = WaitForUsageEvent("UM_Event_ContentClick");
  EXPECT_EQ(click["UM_Key_SourceChannel"], "精选");
  EXPECT_EQ(click["UM_Key_SourceSection"], "焦点图");
  // Comparing the whole list also catches a second report of the same click.
  EXPECT_EQ(BannerEvents("UM_Event_ContentClick"), std::vector{TitleOf(1)});
}

using BannerClickTest = test::ClientTest;

TEST_F(BannerClickTest, FollowsTheTargetOrElseTheLink) {
  Start();
  const std::string web_link = "zelkjump://webview?url=https%3A%2F%2Fb.test%2F";
  // The first banner has a usable target, which wins over its link. The second has none, so its
  // link is decoded and opened. The topic and the path given as a browser target must launch
  // nothing. The last target is no number, so the drama comes from the link, id 1016.
  const std::vector<channel::BannerAlbumStruct> banners = {
      {.targetUrl = "https://a.test/", .type = "html", .redirectUrl = web_link},
      {.type = "webview", .redirectUrl = web_link},
      {.targetUrl = "7", .type = "topic", .redirectUrl = web_link},
      {.targetUrl = "/bin/sh", .type = "browser"},
      {.type = "season", .redirectUrl = "zelkjump://video?seasonId=1001"},
      {.targetUrl = "x", .type = "season", .redirectUrl = "zelkjump://season?seasonId=1016"},
  };
  for (const auto& banner : banners) OpenBanner(banner, {"首页"});

  std::vector<std::string> opened;
  // The address is the last argument of the launched command.
  for (const os::Command& command : Launched()) opened.push_back(command.arguments.back());
  EXPECT_THAT(opened, testing::ElementsAre("https://a.test/", "https://b.test/"));
  ASSERT_TRUE(test::WaitForPlaying());
  EXPECT_EQ(test::Model().detail().dramaInfo.dramaId, demo::kHlsDrama);
  // A click is reported for each banner, also for those that open nothing.
  EXPECT_TRUE(
      WaitFor([&] { return UsageEvents("UM_Event_ContentClick").size() == banners.size(); }));
}

// Runs for one edition only, with a service that offers videos for the banner.
class BannerVideoTest : public BannerTest {
 protected:
  BannerVideoTest() : BannerTest({.banner_videos = true}) {}

  void PlayVideoOf(int index) {
    // A high start cost keeps videos from playing, so it is set to 0 to make the test independent
    // of the machine's speed.
    CQvClientEnvManager::GetInstance().SetPlayerStartCost(0);
    test::Hover(Thumbnail(index));
    ASSERT_TRUE(WaitFor(IsVideoShown));
  }

  // Both sound buttons have to be gone, since either may have been showing, and the strip has to
  // be back even if the video had hidden it.
  static bool IsBackOnPoster() {
    return !BannerPlayer().IsBusy() && !IsVideoShown() && !Poster().empty() &&
           !Cover().Find("volume_btn")->IsVisible() && !Cover().Find("mute_btn")->IsVisible() &&
           IsStripShown();
  }

  static bool IsStripShown() { return Cover().Find("main_banner_list")->IsVisible(); }

  // At once, and not by reaching its end. The poster may still be on its way.
  static bool HasStopped() { return !BannerPlayer().IsBusy() && WaitFor(IsBackOnPoster); }
};
INSTANTIATE_TEST_SUITE_P(Edition, BannerVideoTest, testing::Values(EditionId::kB));

TEST_P(BannerVideoTest, ReplacesThePosterBeneathTheControlsAndHoldsTheCarousel) {
  StartOnBanner();
  PlayVideoOf(1);
  EXPECT_EQ(Poster(), "");
  EXPECT_TRUE(IsStripShown()) << "Not taken from under the pointer.";
  test::MoveMouseAway();
  EXPECT_FALSE(IsStripShown());
  // The timer still runs during a video, but its step must not change the slide.
  Tick();
  EXPECT_EQ(Title(), TitleOf(1));

  test::Click("volume_btn");
  EXPECT_TRUE(test::Find("mute_btn") && !test::Find("volume_btn"));
  Screenshot("banner-video");
  const auto red_at = [&](ui::Point point) {
    // The shift is done before the mask, which leaves the red byte of the pixel: 0x123456 gives
    // 0x12.
    return test::PixelAt(main_window(), point) >> 16 & 0xFF;
  };
  EXPECT_GT(red_at({Cover().GetSize().width / 2, 100}), 0x20u) << "The sky of the video.";
  // A point beside the centre of the play button has full red, so the controls are drawn over the
  // video and not hidden by it.
  EXPECT_EQ(red_at(test::Find("play")->GetPos().Center() - ui::Point{62, 0}), 0xFFu);

  test::Hover("banner_btn");
  EXPECT_TRUE(IsStripShown());
  PlayVideoOf(2);
  EXPECT_TRUE(test::WaitForControl("mute_btn")) << "The sound stays on.";
}

TEST_P(BannerVideoTest, StopsWhenItCannotBeWatched) {
  StartOnBanner();
  PlayVideoOf(1);
  // Three ways to lose sight of the banner follow: the hidden window, another page and a drama in
  // the player. Each needs a video running first.
  main_frame().HideToTray();
  EXPECT_TRUE(HasStopped());
  EXPECT_FALSE(Cover().HasTimer(kCarouselTimer));

  main_frame().ShowAndActivate();
  PlayVideoOf(2);
  test::Click(u"VIP会员");
  EXPECT_TRUE(HasStopped());

  test::Click(u"精选");
  ASSERT_TRUE(WaitFor([] { return Cover().IsVisible(); }));
  PlayVideoOf(1);
  ASSERT_TRUE(test::Watch(demo::kFreeDrama));
  EXPECT_TRUE(HasStopped());
}

TEST_P(BannerVideoTest, ASlowMachineOrABrokenVideoLeavesTheCarouselGoing) {
  StartOnBanner();
  // One above the highest cost that still allows videos; 2500 below is that limit.
  CQvClientEnvManager::GetInstance().SetPlayerStartCost(2501);
  test::Hover(Thumbnail(1));
  // Leaves time for a video that was merely delayed, so that an idle player means it was refused.
  test::AdvanceClock(std::chrono::milliseconds(700));
  EXPECT_FALSE(BannerPlayer().IsBusy());

  CQvClientEnvManager::GetInstance().SetPlayerStartCost(2500);
  service().Inject("banner-1003.mp4", Fault::Fail(404));
  test::Hover(Thumbnail(2));
  ASSERT_TRUE(WaitForRequest("banner-1003.mp4"));
  ASSERT_TRUE(WaitFor(IsBackOnPoster));
  // After the failure the timer runs again although the pointer has not moved. The step itself is
  // refused until the pointer leaves.
  Tick();
  EXPECT_EQ(Title(), TitleOf(2)) << "The pointer still holds it.";
  test::MoveMouseAway();
  Tick();
  EXPECT_EQ(Title(), TitleOf(3));
}

}  // namespace
