// The pop-ups of the control bar.

#include "QvClient/data/env/env_manager.h"
#include "QvClient/ui/player/speed_labels.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;

namespace {

using PopupsTest = ClientTest;
using PopupsInEditionsTest = EditionsTest;
// A TEST_P body does not run until its suite is instantiated, which this line does for the
// editions.
FOR_BOTH_EDITIONS(PopupsInEditionsTest);

// Any control inside the pop-up will do, since its window gives the rectangle. The centres may
// differ by one pixel, which leaves room for rounding, and the pop-up ends 8 pixels above the bar.
// On null the assertion leaves only this helper, and the calling test goes on.
void ExpectAbove(const ui::Control* inside_popup, const char* button) {
  ASSERT_TRUE(inside_popup);
  const ui::Rect popup = inside_popup->GetWindow()->GetRect();
  EXPECT_NEAR(popup.Center().x, Find(button)->GetScreenRect().Center().x, 1);
  EXPECT_EQ(popup.bottom, Find("player_ctr_box")->GetScreenRect().top - 8);
}

// Reads the settings anew at each call and returns a copy, so a comparison after a click sees what
// that click stored.
env::SubtitleSettingsStruct StoredSubtitle() {
  return CQvClientEnvManager::GetInstance().GetSettings().subtitle;
}

// Speeds are given in hundredths, so 100 is 1.0X. The 300 of a held right key is not on offer: its
// label is empty, and the button falls back to the same text as at normal speed.
TEST(SpeedLabels, NameOnlyTheSpeedsOnOffer) {
  EXPECT_EQ(GetSpeedLabel(100), u"1.0X");
  EXPECT_EQ(GetSpeedLabel(300), u"");
  EXPECT_EQ(GetSpeedButtonText(100), u"倍速");
  EXPECT_EQ(GetSpeedButtonText(300), u"倍速");
}

TEST_P(PopupsInEditionsTest, OneIsOpenAtATimeForAsLongAsThePointerIsAtIt) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  Hover("xspeed_ctrl");
  ExpectAbove(FindText(u"2.0X"), "xspeed_ctrl");
  EXPECT_EQ(FindText(u"2.0X")->GetWindow()->GetSize(), (ui::Size{80, 158}));
  ScreenshotPlayer("cover-speed");

  // Going straight to the next button closes the first pop-up at once, so nothing is waited for
  // here.
  Hover("resoluton_ctrl");
  EXPECT_FALSE(FindText(u"2.0X"));
  ExpectAbove(FindText(u"标清"), "resoluton_ctrl");
  ScreenshotPlayer("cover-quality");

  // Having left a button earlier does not close the pop-up of the one that the pointer is on.
  Hover("volume_ctrl");
  ExpectAbove(Find("vlist_slider"), "volume_ctrl");
  ScreenshotPlayer("cover-volume");
  AdvanceClock(std::chrono::milliseconds(1100));
  ASSERT_TRUE(Find("vlist_slider"));
  Hover(OverPicture());
  // The volume pop-up may close a little after the pointer has left, hence the wait. The speed
  // pop-up below has to be gone as soon as the pointer is back on the picture.
  EXPECT_TRUE(WaitFor([] { return !Find("vlist_slider"); }));

  Hover("xspeed_ctrl");
  Hover(u"2.0X");
  Hover(OverPicture());
  EXPECT_FALSE(FindText(u"2.0X"));
}

TEST_F(PopupsTest, TheCurrentSpeedIsMarkedAndTheKeysGoOnWorking) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  // Gives the name of the colour, not its value. The label must be on show when this is called,
  // because the result of the search is used unchecked.
  const auto color = [](WStringView label) {
    return static_cast<ui::Label*>(FindText(label))->GetStateTextColor(ui::State::kNormal);
  };
  Hover("xspeed_ctrl");
  Click(u"0.75X");
  EXPECT_EQ(Model().rate(), 0.75);
  Hover("xspeed_ctrl");
  EXPECT_EQ(color(u"0.75X"), "mainthemecolor");
  EXPECT_EQ(color(u"1.0X"), "white85");
  Click(u"1.0X");
  EXPECT_EQ(TextOf("xspeed_ctrl"), "倍速");
  // The clicks in the pop-up must not keep the keyboard there: Space still has to reach the play
  // and resume it.
  PressKey(VK_SPACE);
  EXPECT_EQ(Model().state(), PlayState::kPlaying);
}

TEST_F(PopupsTest, TheVolumeFollowsSliderAndKeys) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  Hover("volume_ctrl");
  ui::Control* slider = Find("vlist_slider");
  // The low end of the slider is silence: 0.99 of the way down gives 0%, and with it the mute
  // icon.
  Drag(PointIn(slider, 0.5, 0.2), PointIn(slider, 0.5, 0.99));
  EXPECT_EQ(TextOf("vlist_value_text"), "0%");
  EXPECT_EQ(Find<ui::Label>("volume_ctrl")->GetIcon(), "mute");

  // At zero, the down key must stop. If it went on to -10, the up key would only come back to 0
  // and not reach 10%.
  PressKey(VK_DOWN);
  PressKey(VK_UP);
  EXPECT_TRUE(FindText(u"音量：10%"));
  EXPECT_TRUE(WaitForText(u"10%"));
  EXPECT_EQ(Find<ui::Label>("volume_ctrl")->GetIcon(), "volume");

  Wheel(OverPicture(), 1);
  // One notch of the wheel adds 5 to the 10 left by the keys.
  EXPECT_EQ(Model().volume(), 15);
  // The pop-up shows the play's volume whoever changed it.
  Hover("volume_ctrl");
  EXPECT_EQ(TextOf("vlist_value_text"), "15%");
}

TEST_F(PopupsTest, AMembersQualityWaitsForTheMembership) {
  StartSignedIn();
  // The play is left running here, because the test later asks that choosing the quality does not
  // pause it.
  ASSERT_TRUE(Watch(kLongDrama) && WaitForWholeBar());
  const std::string quality = Episode().quality;
  ClickInPlayer("fullscreen_ctrl");
  WakeControls();
  Hover("resoluton_ctrl");
  // This user is signed in without a membership. The click leaves full screen, the episode keeps
  // its quality, and the choice is only noted as pending.
  Click("resolution_vip_mark");
  EXPECT_FALSE(Player().IsFullScreen());
  EXPECT_EQ(Model().state(), PlayState::kPlaying);
  EXPECT_EQ(Episode().quality, quality);
  EXPECT_EQ(Model().pending_quality(), "AI4K");
}

TEST_F(PopupsTest, SubtitlesComeBackOnTheTrackThatTheyLeft) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kLongDrama));
  ASSERT_TRUE(WaitForControl("disable_subtitle"));
  // The track changes some time after the click, so this waits for it. A track of -1 means that no
  // subtitle is on.
  const auto shows_track = [](int track) {
    return WaitFor([track] { return Model().subtitle_track() == track; });
  };
  // A copy, so that it holds whatever later becomes of the list. The names of the entries count
  // from 0, so this is the one behind "subtitle1"; at() throws if there are fewer than two.
  const channel::SubTitleStruct second = Model().subtitle_list().at(1);
  Hover("subtitle_box");
  Click("subtitle1");
  ASSERT_TRUE(shows_track(second.track));
  EXPECT_EQ(StoredSubtitle(), (env::SubtitleSettingsStruct{0, second.name}));
  ScreenshotPlayer("cover-subtitles");

  // Switching off leaves the stored mode at 0. That is how the next click can return to the same
  // track and entry.
  Click("display_subtitle");
  EXPECT_TRUE(shows_track(-1));
  EXPECT_TRUE(Shows("enable_subtitle"));
  EXPECT_EQ(StoredSubtitle().mode, 0);
  Click("display_subtitle");
  EXPECT_TRUE(shows_track(second.track));
  EXPECT_TRUE(Find<ui::Option>("subtitle1")->IsSelected());

  // Unlike the switch, this entry stores its choice: the mode becomes 2, and the switch is left
  // unticked.
  Click("subtitle3");
  EXPECT_TRUE(shows_track(-1));
  EXPECT_EQ(StoredSubtitle().mode, 2);
  EXPECT_FALSE(Find<ui::CheckBox>("display_subtitle")->IsSelected());
}

// The last episode stays where it ended, with its subtitles, whatever its pop-ups are asked.
TEST_F(PopupsTest, AfterTheLastEpisodeTheirClicksStayInThem) {
  StartSignedIn();
  ASSERT_TRUE(Watch(kFreeDrama));
  const std::string last = Model().detail().episodeList.back().sid;
  Play().PlayEpisodeWithInfo(kFreeDrama, "id", last, 15'000, "", {}, {});
  ASSERT_TRUE(WaitForPlaying());
  ASSERT_TRUE(WaitFor([] { return !Model().subtitles().empty(); }));
  // A busy window hears of the end only after the engine has forgotten the stream's tracks.
  ASSERT_TRUE(WaitForWhileBusy([] { return !Play().IsPlaying(); }));
  ASSERT_TRUE(WaitForState(PlayState::kNoNextEpisode));
  // The position is read after everything has settled, since it is compared for exact equality
  // further down.
  Settle();
  const int end = Model().position_ms();

  WakeControls();
  Hover("xspeed_ctrl");
  Click(u"1.25X");
  Hover("subtitle_box");
  EXPECT_TRUE(Find<ui::CheckBox>("display_subtitle")->IsSelected());
  Click("subtitle1");
  // The subtitle's file, the engine's part, and the time a failure tip waits for.
  ASSERT_TRUE(
      WaitForThreads({kThreadSubtitle1, kThreadSubtitle2, kThreadSubtitleEnd, kThreadPlayer}));
  AdvanceClock(std::chrono::milliseconds(1500));
  EXPECT_EQ(Model().state(), PlayState::kNoNextEpisode);
  EXPECT_FALSE(Play().IsPlaying());
  EXPECT_EQ(Model().position_ms(), end);
  EXPECT_FALSE(FindText(u"字幕加载失败，请重试"));
  // The speed chosen after the end is kept, although it starts nothing.
  EXPECT_EQ(Model().rate(), 1.25);

  Hover("subtitle_box");
  Click("embed_subtitle");
  // That mode has a stream of its own, which opens where the other ended, and ends there too.
  ASSERT_TRUE(WaitForThreads({kThreadNet, kThreadPlayer}));
  // The play was already in this state before the click, so the threads are waited for first;
  // otherwise this could pass on the earlier end.
  ASSERT_TRUE(WaitForState(PlayState::kNoNextEpisode));
  EXPECT_FALSE(Play().IsPlaying());
}

}  // namespace
