// The user's hand on a play: keys, pointer, pop-ups and layouts.

#include "QvClient/frame/player/player_layout.h"
#include "QvClient/frame/player/player_stage.h"
#include "tests/support/player/player_test.h"
#include "utility/service_config.h"

using namespace local_service::demo;
using namespace test;
using local_service::Fault;
using testing::HasSubstr;

namespace {

using ControlsInEditionsTest = EditionsTest;
FOR_BOTH_EDITIONS(ControlsInEditionsTest);
using ControlsTest = ClientTest;

// The player window less its hairline, which it has only in the two ordinary layouts.
ui::Rect Inside() {
  return PlayerWindow().GetRect().Deflated(PlayerWindow().GetRoot()->GetPadding());
}

// Gives a window's place counted from the top left corner of Inside, so the expected figures hold
// wherever the player stands on the desktop.
ui::Rect PlaceOf(HWND window) {
  Settle();
  return ui::GetWindowRect(window).Moved(-Inside().TopLeft());
}

// The figures are edges, not sizes. With 1000 by 600 inside, the cover spans 0,0 to 680,600, the
// video 0,56 to 680,514 and the sidebar 680,56 to 1000,600. The cover thus reaches above and below
// the picture, where the title band and the control bar have their room.
void ExpectNormalLayout() {
  const auto [width, height] = Inside().GetSize();
  EXPECT_EQ(PlaceOf(Player().GetCoverWindowHandle()), (ui::Rect{0, 0, width - 320, height}));
  EXPECT_EQ(PlaceOf(Player().GetVideoWindowHandle()), (ui::Rect{0, 56, width - 320, height - 86}));
  EXPECT_EQ(PlaceOf(Player().GetSidebarWindowHandle()), (ui::Rect{width - 320, 56, width, height}));
  EXPECT_TRUE(ui::IsWindowVisible(Player().GetSidebarWindowHandle()));
}

// Shared by the folded, full-screen and small layouts: cover and video both take the whole inside,
// and the sidebar is hidden and not just covered.
void ExpectPictureFillsWindow() {
  const ui::Rect cover = PlaceOf(Player().GetCoverWindowHandle());
  EXPECT_EQ(cover, ui::Rect::At({}, Inside().GetSize()));
  EXPECT_EQ(PlaceOf(Player().GetVideoWindowHandle()), cover);
  EXPECT_FALSE(ui::IsWindowVisible(Player().GetSidebarWindowHandle()));
}

// The name of the subtitle file on show; empty for none.
std::string ShownSubtitle() {
  // The choice is held as a track number, so the name comes from the first entry with that number.
  // A number that no entry has, as after switching off, gives the empty name.
  for (const channel::SubTitleStruct& entry : Model().subtitles()) {
    if (entry.track == Model().subtitle_track()) return entry.name;
  }
  return {};
}

TEST(PlayerFigures, TimesAndSmallWindows) {
  EXPECT_EQ(FormatPlayTime(3599, false), u"59:59");
  // 3723 s are 3600 + 2 * 60 + 3.
  EXPECT_EQ(FormatPlayTime(3723, true), u"1:02:03");
  // A 4:3 picture is held by the height of the box: 200 * 640 / 480 is 266.67, cut to 266. A
  // picture without a height has no ratio to keep, so the box comes back unchanged.
  EXPECT_EQ(FitSmallWindow({356, 200}, {640, 480}), (ui::Size{266, 200}));
  EXPECT_EQ(FitSmallWindow({356, 200}, {640, 0}), (ui::Size{356, 200}));
}

TEST_F(ControlsTest, KeysAndPointerPauseAndSeek) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  PressKey(VK_SPACE);
  // The model's state changes within the key press, while the engine is given time to follow,
  // hence the wait in the next check.
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  EXPECT_TRUE(WaitFor([] { return !Play().IsPlaying(); }));
  EXPECT_FALSE(desktop().kept_awake);

  Click(PointIn(Find("player_slider"), 0.5, 0.5));
  // The drama runs about 330 s. The margin of 4 s allows for a slider that can only be hit to the
  // pixel.
  EXPECT_NEAR(Model().position_ms(), 165'000, 4000);
  const int middle = Model().position_ms();
  // Three steps forward and one back leave two steps of 5 s. From about 165 s that leads to 175 s,
  // which is 02:55, so the text is compared without its last digit.
  for (const int key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT}) PressKey(key);
  EXPECT_NEAR(Model().position_ms(), middle + 10'000, 1000);
  EXPECT_THAT(TextOf("play_position_text"), testing::StartsWith("02:5"));

  Click(OverPicture());
  ASSERT_TRUE(WaitForPlaying());
  // The play has to go on from where the keys led, not from where the slider was clicked.
  EXPECT_GT(Model().position_ms(), middle + 5000);

  KeyDown(VK_RIGHT);
  // A second key-down with no key-up between is how Windows reports a key that is held. It turns
  // the seek into triple speed, which lasts until the key is let go.
  KeyDown(VK_RIGHT, true);
  EXPECT_EQ(Model().rate(), 3);
  KeyUp(VK_RIGHT);
  EXPECT_EQ(Model().rate(), 1);

  // The window itself has the focus after a click on its caption.
  PlayerWindow().SetFocus();
  PressKey(VK_SPACE);
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  // An hour back from under three minutes stops at the start and does not go below zero.
  Play().SeekBySeconds(-3600);
  EXPECT_EQ(TextOf("play_position_text"), "00:00");
}

TEST_F(ControlsTest, APauseWhileOpeningHolds) {
  Start();
  // With the stream's request held, the pause falls in the middle of the opening. It is given only
  // after the request has reached the service, and the stream is let through after that.
  service().Inject("?episode=", Fault::Hold());
  OpenDrama(kLongDrama);
  ASSERT_TRUE(WaitForRequest("?episode="));
  Play().Pause(PlayState::kPaused);
  service().ClearFaults();
  // A stream that opens while paused reports nothing, so the engine is given the time it takes to
  // open one and start playing by mistake.
  RunFor(std::chrono::seconds(2));
  EXPECT_TRUE(WaitFor([] { return !Play().IsPlaying(); }));
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  PressKey(VK_SPACE);
  // Proves that the stream had opened behind the pause. Without this, a play that had simply
  // failed would pass the checks above.
  EXPECT_TRUE(WaitForPosition(1000));
}

TEST_F(ControlsTest, TheVolumeSurvivesARestartWithOrWithoutAPlay) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  for (int i = 0; i < 3; ++i) PressKey(VK_DOWN);
  Wheel(OverPicture(), -1);
  EXPECT_EQ(Model().volume(), 65);
  Play().PlayNext();
  ASSERT_TRUE(WaitForPosition(1000));
  // The volume belongs to the player and not to the episode, so a new stream takes it over.
  EXPECT_EQ(Model().volume(), 65);

  Hover("volume_ctrl");
  ASSERT_TRUE(WaitForControl("vlist_slider"));
  // The slider stands upright with the full volume at its top, so a click at 0.6 of the way down
  // gives about 40.
  Click(PointIn(Find("vlist_slider"), 0.5, 0.6));
  const int volume = Model().volume();
  EXPECT_NEAR(volume, 40, 5);
  // The first restart follows a play, the second a run in which nothing was played. The volume has
  // to come through both, so storing it cannot depend on a play being closed.
  Restart();
  Restart();
  EXPECT_EQ(Model().volume(), volume);

  Play().SetVolume(0);
  Restart();
  // Silence is not carried into the next run: a stored 0 comes back as 30.
  EXPECT_EQ(Model().volume(), 30);
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("DoBeforeStop EnablePlayFaultCheck FALSE"));
  // The line breaks belong to the expected text, so these messages have to end exactly there.
  EXPECT_THAT(log, HasSubstr("InitPlayerKernel start init player kernel.\n"));
  EXPECT_THAT(log, HasSubstr("InitPlayerKernel init player with volume=default.\n"));
}

TEST_P(ControlsInEditionsTest, SpeedAndQualityComeFromTheirPopUps) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama) && WaitForWholeBar());
  Play().SetTime(60'000);
  ASSERT_TRUE(WaitForPosition(60'000));
  Hover("xspeed_ctrl");
  Click(u"1.5X");
  EXPECT_EQ(TextOf("xspeed_ctrl"), "1.5X");

  // Farther on than the history, which is written only every ten seconds.
  ASSERT_TRUE(WaitForPosition(62'000));
  Hover("resoluton_ctrl");
  Click(u"标清");
  ASSERT_TRUE(WaitFor([] { return Episode().quality == "SD"; }));
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_GT(Model().position_ms(), 61'000);
  // A find that returns 0 means the address begins with this one; more may follow it.
  EXPECT_EQ(Episode().play_url.find(service().VideoUrl(kLongDrama, "SD")), 0u);
  EXPECT_EQ(TextOf("resoluton_ctrl"), "标清");
  EXPECT_EQ(Model().rate(), 1.5);

  // Another drama keeps the chosen quality, but not the speed.
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_EQ(Episode().quality, "SD");
  EXPECT_EQ(TextOf("xspeed_ctrl"), "倍速");
}

// An id beyond 32 bits is still the same drama at its next episode, and when it is opened again
// after a close.
TEST_F(ControlsTest, TheSpeedStaysForTheNextEpisodeOfADramaWithAWideId) {
  Start();
  ASSERT_TRUE(Watch(kWideIdDrama));
  // An id cut to 32 bits would already differ here, before the checks on the speed could mislead.
  ASSERT_EQ(Episode().drama_id, kWideIdDrama);
  Play().SetRate(1.5);
  Play().PlayNext();
  ASSERT_TRUE(WaitFor([] { return Episode().episode_id == EpisodeSid(kWideIdDrama, 2); }));
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_EQ(Model().rate(), 1.5);
  // The button carries this word in place of a figure while the speed is the normal one.
  EXPECT_NE(TextOf("xspeed_ctrl"), "倍速");

  // Closing and opening the same drama keeps the speed, whereas another drama sets it back to
  // normal, as the test before this one shows.
  Play().Stop(false);
  ASSERT_TRUE(Watch(kWideIdDrama));
  EXPECT_EQ(Model().rate(), 1.5);
}

TEST_F(ControlsTest, SubtitlesAreChosenAndRememberedAndFallBackToAnotherHost) {
  // Until the faults are cleared the first host fails, so the first episode's files have to come
  // from another.
  service().Inject(utility::GetServiceConfig().subtitle_hosts[0] + "/subtitles", Fault::Fail());
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  // Chosen without any click. The choice of English made below then has to outlast two changes of
  // episode.
  ASSERT_TRUE(WaitFor([] { return ShownSubtitle() == "简体中文"; }));
  ASSERT_TRUE(WaitForControl("subtitle_box"));
  Hover("subtitle_box");
  Click(u"English");
  ASSERT_TRUE(WaitFor([] { return ShownSubtitle() == "English"; }));
  ScreenshotPlayer("subtitles");

  // The second episode's files arrive only once the third is loading its own.
  service().Inject("/subtitles/" + EpisodeSid(kLongDrama, 2), Fault::Hold());
  Play().PlayNext();
  // The second episode's English file must be on its way before the next change, or there would be
  // no late answer to tell apart.
  ASSERT_TRUE(WaitForRequest("/subtitles/" + EpisodeSid(kLongDrama, 2) + "/en"));
  Play().PlayNext();
  ASSERT_TRUE(WaitForPlaying());
  service().ClearFaults();
  ASSERT_TRUE(WaitFor([] { return ShownSubtitle() == "English"; }));
  // Late files added to the list would make it longer than three, and late files put in its place
  // would carry the second episode's id in their path.
  EXPECT_THAT(Model().subtitles(), testing::SizeIs(3));
  EXPECT_THAT(Model().subtitles()[0].path, HasSubstr(EpisodeSid(kLongDrama, 3)));

  Play().SelectSubtitle(SubtitleMode::kOff, -1);
  EXPECT_TRUE(WaitFor([] { return ShownSubtitle().empty(); }));
}

TEST_F(ControlsTest, ASubtitleThatCannotBeHadIsReported) {
  service().Inject("/zh.srt", Fault::Fail());
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  EXPECT_TRUE(WaitForText(u"字幕加载失败，请重试"));
  // The file is asked for twice in all, so the failure is not retried without end.
  EXPECT_THAT(service().Requests("/zh.srt"), testing::SizeIs(2));
  EXPECT_TRUE(WaitFor([] { return Model().subtitles().size() == 2; }));
  // The two lists differ after a failure: subtitles holds the two files that came, while
  // subtitle_list still has the failed one in its first place, with track -100.
  EXPECT_EQ(Model().subtitle_list()[0].track, -100);
}

TEST_F(ControlsTest, ADialogOverThePlayerBlocksBothWindowsWhileItIsUp) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  // Counts main window, player and cover together. The test accepts only 0 and 3, so a dialog that
  // leaves one of them open to input, or one that stays blocked afterwards, fails it.
  const auto enabled_windows = [&] {
    return ui::IsWindowEnabled(main_window()) + ui::IsWindowEnabled(Player().GetWindowHandle()) +
           ui::IsWindowEnabled(Player().GetCoverWindowHandle());
  };
  // Feedback is open to a guest, while the download picker needs a member, so the second opener
  // signs in first.
  const std::function<void()> openers[] = {[] { ClickInPlayer("main_feedback_btn"); },
                                           [this] {
                                             SignIn(kVipPhone);
                                             Player().ShowDownloadWindow();
                                           }};
  for (const auto& open : openers) {
    bool dismissed = false;
    // Set up before the opener runs, so the dialog is answered even if the call that opens it
    // returns only after it has closed.
    When([&] { return enabled_windows() == 0; },
         [&] {
           ScreenshotPlayer("dialog");
           dismissed = true;
           PressKey(VK_ESCAPE);
         });
    open();
    ASSERT_TRUE(WaitFor([&] { return dismissed && enabled_windows() == 3; }));
    // The focus has to return to the cover, or the space key below would not reach the play.
    EXPECT_TRUE(WaitFor([] { return ui::GetFocus() == Player().GetCoverWindowHandle(); }));
  }
  PressKey(VK_SPACE);
  EXPECT_EQ(Model().state(), PlayState::kPaused);
}

// Whichever button asks for it, the picker is a member's: a guest is asked to sign in, and a
// plain user gets nothing.
TEST_F(ControlsTest, OnlyAMemberGetsTheDownloadPicker) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  Player().ShowDownloadWindow();
  ASSERT_TRUE(WaitFor([] { return FindWindow(EditionName("LoginUI")) != nullptr; }));
  EXPECT_FALSE(FindWindow("PlayerDownloadWindow"));
  // The login window is closed so that one found later can only come from a later request.
  CloseFromDesktop(FindWindow(EditionName("LoginUI"))->GetHWND());
  ASSERT_TRUE(WaitFor([] { return FindWindow(EditionName("LoginUI")) == nullptr; }));

  // Both are signed in without being members, so neither the picker nor the login window may come.
  for (const char* phone : {kPlainPhone, kLapsedPhone}) {
    SignIn(phone);
    Player().ShowDownloadWindow();
    // Also a picker that asks the service first would have come by now.
    ASSERT_TRUE(WaitForThreads({kThreadNet}));
    EXPECT_FALSE(FindWindow("PlayerDownloadWindow")) << phone;
    EXPECT_FALSE(FindWindow(EditionName("LoginUI"))) << phone;
  }
}

TEST_P(ControlsInEditionsTest, LayoutsComeAndGo) {
  Start();
  ASSERT_TRUE(Watch(kLongDrama));
  // Full screen and small window each have to lead back to exactly this rectangle.
  const ui::Rect normal = PlayerWindow().GetRect();
  ExpectNormalLayout();
  ScreenshotPlayer("normal");

  ClickInPlayer("player_fold");
  ExpectPictureFillsWindow();
  ScreenshotPlayer("folded");
  ClickInPlayer("player_unfold");
  ExpectNormalLayout();

  ClickInPlayer("fullscreen_ctrl");
  EXPECT_TRUE(PlayerWindow().IsFullScreen());
  // The hairline is gone in full screen, so the inside is the whole window.
  EXPECT_EQ(Inside(), PlayerWindow().GetRect());
  ExpectPictureFillsWindow();
  // In full screen the side panel is folded away at first, and this button brings it back.
  ClickInPlayer("selector_ctrl");
  EXPECT_FALSE(Player().IsSidePanelFolded());
  ScreenshotPlayer("full-screen");
  Play().PlayEpisodeWithInfo(kLongDrama, "id", EpisodeSid(kLongDrama, 2), 0, "", {}, {});
  ASSERT_TRUE(WaitForPlaying());
  // Another episode of the same drama leaves the full screen alone. Further down, another drama
  // ends it.
  EXPECT_TRUE(Player().IsFullScreen());
  PressKey(VK_ESCAPE);
  EXPECT_EQ(PlayerWindow().GetRect(), normal);
  ExpectNormalLayout();

  EnterSmallWindow();
  // At a height of 200 a 16:9 picture is 355.56 wide, cut to 355.
  EXPECT_EQ(PlayerWindow().GetSize(), (ui::Size{355, 200}));
  EXPECT_TRUE(PlayerWindow().IsTopmost());
  ExpectPictureFillsWindow();
  ScreenshotPlayer("small");
  ClickInPlayer("small_window_restore");
  EXPECT_EQ(PlayerWindow().GetRect(), normal);
  EXPECT_FALSE(PlayerWindow().IsTopmost());
  ExpectNormalLayout();

  // Full screen is entered from a maximized window, so the new drama has two states to undo and
  // not just the outer one.
  ClickInPlayer("max_player_btn");
  Player().EnterFullScreen();
  ASSERT_TRUE(Watch(kFreeDrama));
  EXPECT_FALSE(PlayerWindow().IsFullScreen());
  EXPECT_FALSE(PlayerWindow().IsMaximized());
  ExpectNormalLayout();

  // The same distances have to hold in a window of another size, since the layout is computed from
  // the inside and not stored.
  PlayerWindow().Resize({1024, 576});
  ExpectNormalLayout();
  ScreenshotPlayer("least");
}

}  // namespace
