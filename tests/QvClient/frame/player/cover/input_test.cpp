// Clicks and keys over the video, and the coming and going of the controls.

#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;

namespace {

using CoverInputTest = ClientTest;

// Takes a point in the cover's own pixels. WM_NCHITTEST carries screen coordinates, so the point
// is converted first. The message is sent straight to the window, so its own handler answers and
// the pointer need not move.
HitCode HitAt(ui::Point point) {
  const ui::Point on_screen = Cover().ClientToScreen(point);
  return static_cast<HitCode>(
      ui::SendMessage(Cover().GetHWND(), WM_NCHITTEST, 0, ui::PackPoint(on_screen)));
}

TEST_F(CoverInputTest, OnlyAClickOnTheBareVideoPausesAndResumes) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());

  // The text lies on the control bar, so a click on it must not reach the picture's pause and
  // resume.
  Click(PointIn(Find("play_duration_text"), 0.5, 0.5));
  EXPECT_EQ(Model().state(), PlayState::kPaused);

  // A drag seeks when it ends, wherever that is, and is no click there.
  const ui::Point middle = PointIn(Find("player_slider"), 0.505, 0.5);
  // The position stays under 30'000 while the button is held, although the pointer is already at
  // the middle. The release lies 200 pixels above the slider, yet its horizontal place still
  // counts: 0.505 of a length of 330'000 ms is 166'650.
  Press(PointIn(Find("player_slider"), 0.1, 0.5));
  Hover(middle);
  EXPECT_LT(Model().position_ms, 30'000);
  Release(middle - ui::Point{0, 200});
  EXPECT_NEAR(Model().position_ms, 166'650, 1000);
  EXPECT_EQ(Model().state(), PlayState::kPaused);

  Click(OverPicture());
  EXPECT_EQ(Model().state(), PlayState::kPlaying);
  Click("pause_ctrl");
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  Click("start_ctrl");
  EXPECT_TRUE(Shows("pause_ctrl"));
}

TEST_F(CoverInputTest, ADoubleClickSwitchesFullScreenAndLeavesThePlayAsItWas) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  DoubleClick("start_ctrl");
  EXPECT_FALSE(Player().IsFullScreen());
  EXPECT_EQ(Model().state(), PlayState::kPaused);

  // One click on the picture would resume the play, so a double click has to end with the state
  // that it found.
  DoubleClick(OverPicture());
  EXPECT_TRUE(Player().IsFullScreen());
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  EXPECT_FALSE(Shows("player_small_wnd_btn"));

  // With the side area open, a click on the video only closes that.
  ClickInPlayer("selector_ctrl");
  // The controls are woken first, so that the missing bar below is due to the open side area and
  // not to the controls having gone to rest.
  WakeControls();
  ASSERT_TRUE(Shows("player_fold"));
  EXPECT_FALSE(Shows("player_ctr_box"));
  const ui::Rect panel = ui::GetWindowRect(Player().GetSidebarWindowHandle());
  EXPECT_EQ(panel.right, Cover().GetRect().right);
  EXPECT_EQ(Find("player_fold")->GetScreenRect().left, panel.left - 32);
  Click(OverPicture());
  EXPECT_TRUE(Player().IsSidePanelFolded());
  EXPECT_EQ(Model().state(), PlayState::kPaused);

  DoubleClick(OverPicture());
  EXPECT_FALSE(Player().IsFullScreen());
}

TEST_F(CoverInputTest, NothingHappensBeforeThereIsAnAddress) {
  Start();
  // The hold must be in place before the drama is opened; otherwise the reply could arrive and end
  // the loading state that the test needs.
  service().Inject("/app/drama/", local_service::Fault::Hold());
  OpenDrama(kLongDrama);
  ASSERT_TRUE(WaitForControl("loading_parent_box"));
  // The state is noted rather than named, because the test only asks that neither the double click
  // nor Space changes it.
  const PlayState state = Model().state();
  DoubleClick(OverPicture());
  PressKey(VK_SPACE);
  EXPECT_FALSE(Player().IsFullScreen());
  EXPECT_EQ(Model().state(), state);

  Click(PointIn(Find("player_slider"), 0.5, 0.5));
  EXPECT_EQ(Find<ui::Slider>("player_slider")->GetValue(), 0);
  ScreenshotPlayer("cover-loading");
}

TEST_F(CoverInputTest, HoldingRightFastForwardsUntilTheKeyOrTheFocusGoes) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  Play().SetRate(1.5);
  const int position = Model().position_ms;
  // The first pass ends the hold by letting the key go, the second by moving the focus to the side
  // panel. The loss of focus comes last, so no later key press has to win the focus back.
  for (const bool release : {true, false}) {
    KeyDown(VK_RIGHT);
    KeyDown(VK_RIGHT, true);
    // A second repeat must not take the fast speed for the user's own: what comes back below is
    // 1.5, not 3.
    KeyDown(VK_RIGHT, true);
    EXPECT_EQ(Model().rate(), 3);
    EXPECT_TRUE(FindText(u"正在3倍速播放"));
    // The tip lasts as long as the hold does, so no timer may be running to take it away.
    EXPECT_FALSE(Cover().HasTimer(kTimerHideTimedTips));

    release ? KeyUp(VK_RIGHT) : ui::SetFocus(Player().GetSidebarWindowHandle());
    EXPECT_EQ(Model().rate(), 1.5);
    EXPECT_FALSE(FindText(u"正在3倍速播放"));
    EXPECT_EQ(TextOf("xspeed_ctrl"), "1.5X");
  }
  // A single press of the key seeks five seconds on. Two holds that also sought would end about
  // 10'000 ms further, well outside this tolerance.
  EXPECT_NEAR(Model().position_ms, position, 2000);
}

TEST_F(CoverInputTest, TheControlsGoWhenThePointerRestsOrLeaves) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  // While the side panel is open beside the video, the timer leaves the bar alone; once the panel
  // is folded, the same timer hides it.
  Fire(kTimerAutoHide);
  EXPECT_TRUE(Shows("player_ctr_box"));
  EXPECT_FALSE(Shows("selector_fold_box"));

  ClickInPlayer("player_fold");
  WakeControls();
  Fire(kTimerAutoHide);
  EXPECT_FALSE(Shows("player_ctr_box"));
  EXPECT_FALSE(Shows("caption_box"));
  // The two points are one pixel apart: the move to 4 leaves the controls hidden, and the move to
  // 5 brings them back.
  Hover(OverPicture() + ui::Point{100, 4});
  EXPECT_FALSE(Shows("player_ctr_box"));
  Hover(OverPicture() + ui::Point{100, 5});
  EXPECT_TRUE(Shows("player_ctr_box"));
  // Leaving the window hides the bar without any timer being fired.
  MoveMouseAway();
  EXPECT_FALSE(Shows("player_ctr_box"));

  // Not while the user is at the title band, or in a pop-up.
  Hover(Cover().ClientToScreen({200, 30}));
  Fire(kTimerAutoHide);
  EXPECT_TRUE(Shows("player_ctr_box"));
  Hover("xspeed_ctrl");
  Hover(u"2.0X");
  Fire(kTimerAutoHide);
  Fire(kTimerAutoHide);
  EXPECT_TRUE(Shows("player_ctr_box"));
  EXPECT_TRUE(FindText(u"2.0X"));
}

TEST_F(CoverInputTest, TheCoverMovesAndSizesTheWindowAsItsLayoutAllows) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  // The width is read at each call, because the layouts that follow change the cover's size.
  const auto right_edge = [] { return HitAt({Cover().GetSize().width - 2, 200}); };
  EXPECT_EQ(HitAt({200, 30}), HTCAPTION);
  EXPECT_EQ(HitAt({2, 200}), HTLEFT);
  // With the side panel open, the cover's right edge is not the place to size the window; folding
  // the panel makes it one.
  EXPECT_EQ(right_edge(), HTCLIENT);
  ClickInPlayer("player_fold");
  EXPECT_EQ(right_edge(), HTRIGHT);

  ClickInPlayer("fullscreen_ctrl");
  // In full screen the same points neither move nor size the window.
  EXPECT_EQ(HitAt({200, 30}), HTCLIENT);
  EXPECT_EQ(right_edge(), HTCLIENT);

  PressKey(VK_ESCAPE);
  ClickInPlayer("player_small_wnd_btn");
  EXPECT_EQ(HitAt({100, 30}), HTCAPTION);
  EXPECT_EQ(HitAt({Cover().GetSize().width - 50, 50}), HTCLIENT);
}

TEST_F(CoverInputTest, TheSmallWindowHasControlsOfItsOwn) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  ClickInPlayer("player_small_wnd_btn");
  EXPECT_FALSE(Shows("player_ctr_box"));
  MoveMouseAway();
  // In the small window the controls go by a timer of their own after the pointer has left, so the
  // test fires it instead of waiting.
  Fire(kTimerSmallWindowLeave);
  EXPECT_FALSE(Shows("small_window_box"));

  WakeControls();
  Click(PointIn(Find("player_small_window_slider"), 0.5, 0.5));
  EXPECT_NEAR(Model().position_ms, 165'000, 3000);
  Click("small_window_start");
  EXPECT_EQ(Model().state(), PlayState::kPlaying);
  Click("small_window_pause");
  EXPECT_EQ(Model().state(), PlayState::kPaused);

  // A failure stays in view, and is gone with the small window.
  Cover().OnPlaybackFailed(true);
  MoveMouseAway();
  EXPECT_TRUE(FindText(u"很抱歉，该视频暂无法播放"));
  ScreenshotPlayer("cover-small-failed");
  Click(u"退出小窗播放");
  EXPECT_TRUE(Shows("player_ctr_box"));
  EXPECT_FALSE(Shows("small_window_box"));
}

}  // namespace
