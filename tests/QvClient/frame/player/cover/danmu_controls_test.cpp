// The danmaku controls of the bar, and the lanes that the cover keeps for the danmaku.

#include "QvClient/data/env/env_manager.h"
#include "QvClient/main/interface_component.h"
#include "QvClient/main/interfaces/login_interface.h"
#include "QvClient/ui/player/player_ctrl_box.h"
#include "QvClient/ui/window_messages.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"

using namespace local_service::demo;
using namespace test;

namespace {

using DanmuControlsTest = ClientTest;

// Runs the client as edition B, which has no danmaku, while the alias above keeps the fixture's
// default edition.
class NoDanmuTest : public ClientTest {
 protected:
  NoDanmuTest() : ClientTest(kEditionB) {}
};

// Looked up afresh on each call, because the window goes away when the danmaku is off; null means
// that there is none.
ui::Window* DanmuWindow() {
  return FindWindow(EditionName("PlayerDanmuUI"));
}

TEST_F(DanmuControlsTest, TheSwitchGoesThroughTheModesAndIsRemembered) {
  Start();
  ASSERT_TRUE(WatchPaused());
  // Three modes in four steps: the last click wraps round to the mode of the first, and that is
  // the one the restart must bring back.
  const struct {
    const char16_t* tip;
    const char* icon;
    bool on;
  } steps[] = {{u"已精选弹幕", "danmaku_simple", true},
               {u"已关闭弹幕", "danmaku_off", false},
               {u"已开启弹幕", "danmaku", true},
               {u"已精选弹幕", "danmaku_simple", true}};
  for (const auto& step : steps) {
    Click("danmu_switch");
    EXPECT_TRUE(FindText(step.tip));
    EXPECT_EQ(Find<ui::Label>("danmu_switch")->GetIcon(), step.icon);
    EXPECT_EQ(Shows("danmu_parent_box"), step.on);
    EXPECT_EQ(Shows("danmu_setting"), step.on);
    EXPECT_EQ(DanmuWindow() != nullptr, step.on);
  }
  Restart();
  EXPECT_EQ(CPlayerCtrlBox::GetDanmuMode(), DanmuMode::kSelected);
}

TEST_F(DanmuControlsTest, TheInputIsForSignedInUsersAndWholeEpisodes) {
  Start();
  ASSERT_TRUE(WatchPaused());
  EXPECT_TRUE(Shows("danmu_login_btn"));
  EXPECT_FALSE(Shows("player_danmu_edit"));
  SignIn();
  EXPECT_FALSE(Shows("danmu_login_btn"));
  EXPECT_TRUE(Shows("player_danmu_edit"));

  // A trailer takes no danmaku, so the whole group is hidden. Signing out during it changes which
  // input would be offered, but must not bring the box back; the next whole episode then shows the
  // login button.
  ASSERT_TRUE(WatchPaused(kTrailerOnlyDrama));
  EXPECT_FALSE(Shows("danmu_switch"));
  CInterfaceComponent::GetLoginInterface()->Logout();
  EXPECT_FALSE(Shows("danmu_parent_box"));
  ASSERT_TRUE(WatchPaused());
  EXPECT_TRUE(Shows("danmu_login_btn"));
}

TEST_F(DanmuControlsTest, TypingKeepsTheKeysAndTheControlsAndIsChecked) {
  StartSignedIn();
  ASSERT_TRUE(WatchPaused());
  ClickInPlayer("player_fold");
  Play().SetTime(60'000);
  Click("player_danmu_edit");
  const ui::Control* send = Find("danmu_send_btn");
  EXPECT_FALSE(send->IsEnabled());

  // Three spaces, not two: if they reached the player, an odd number of toggles would leave it
  // playing. In the same way the left arrows would move the position and the down arrow the
  // volume.
  for (int key : {VK_SPACE, VK_SPACE, VK_SPACE, VK_LEFT, VK_LEFT, VK_DOWN}) PressKey(key);
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  EXPECT_NEAR(Model().position_ms, 60'000, 2000);
  EXPECT_EQ(Model().volume, 90);
  // The pointer is gone, so it is the focus in the input that keeps the controls on screen.
  MoveMouseAway();
  EXPECT_TRUE(Shows("player_ctr_box"));

  // Two characters are below the minimum of three, and the ideographic space counts as blank like
  // the ordinary one. For 27 characters the button shows -2, the excess over a limit of 25.
  const struct {
    WString text;
    const char16_t* button;
    const char16_t* tip;
  } refused[] = {{u"好看", u"发送", u"请至少输入3个字"},
                 {u" \u3000 ", u"发送", u"不允许输入空弹幕"},
                 {WString(27, u'哈'), u"-2", u"输入字符过长"}};
  auto* edit = Find<ui::RichEdit>("player_danmu_edit");
  for (const auto& c : refused) {
    edit->SetText({});
    Type(c.text);
    EXPECT_EQ(send->GetText(), c.button);
    PressKey(VK_RETURN);
    EXPECT_TRUE(FindText(c.tip));
    // A refused text stays in the input, so that the user can correct it.
    EXPECT_EQ(edit->GetText(), c.text);
  }
  EXPECT_FALSE(send->IsEnabled());
  ScreenshotPlayer("cover-danmu-input");
  // Two characters fewer make 25, exactly the limit, which is allowed.
  PressKey(VK_BACK);
  PressKey(VK_BACK);
  EXPECT_TRUE(send->IsEnabled());

  // A click on the video gives the keys back.
  Click(OverPicture());
  PressKey(VK_SPACE);
  EXPECT_EQ(Model().state(), PlayState::kPaused);
}

TEST_F(DanmuControlsTest, TheLanesFollowTheCoverAndTheChosenArea) {
  Start();
  CQvClientEnvManager::GetInstance().ChangeSettings([](auto& all) { all.danmu.display_area = 3; });
  ASSERT_TRUE(WatchPaused());
  PlayerWindow().Resize({1402, 1002});  // With its hairline.
  Settle();
  // The lanes are 1080 wide: the 1400 inside the hairline less the 320 that the open selector
  // takes.
  EXPECT_EQ(DanmuWindow()->GetRect(), ui::Rect::At(Cover().ClientToScreen({0, 56}), {1080, 566}));
  // The same number means different things in the two places: 3 in the settings gave a height of
  // 566, while 3 passed to the player gives 508. The two are not interchangeable.
  EXPECT_TRUE(Player().SetDanmuDisplayArea(3));
  Settle();
  EXPECT_EQ(DanmuWindow()->GetSize().height, 508);

  ClickInPlayer("fullscreen_ctrl");
  ClickInPlayer("selector_ctrl");
  // Full screen has the size of whatever monitor runs the test, so the width is compared with the
  // cover's and not with a constant.
  EXPECT_EQ(DanmuWindow()->GetSize().width, Cover().GetSize().width - 320);
  Click(OverPicture());
  EXPECT_EQ(DanmuWindow()->GetSize().width, Cover().GetSize().width);

  PressKey(VK_ESCAPE);
  ClickInPlayer("player_small_wnd_btn");
  EXPECT_FALSE(DanmuWindow());
}

TEST_F(DanmuControlsTest, TheSettingsStayWhileThePointerIsAtThem) {
  Start();
  ASSERT_TRUE(WatchPaused());
  // Sends the cover the request to close the popup and reports whether the window has gone. The
  // message is handled before the call returns, so the answer can be read at once.
  const auto ask_to_close = [] {
    ui::SendMessage(Cover().GetHWND(), WM_DANMU_SETTINGS_POPUP, 0, 1);
    return !FindWindow("DanmuSettingsWindow");
  };
  Hover("danmu_setting");
  const ui::Window* settings = FindWindow("DanmuSettingsWindow");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->GetRect().left, Cover().GetRect().left + 40);
  EXPECT_EQ(settings->GetRect().bottom, Cover().GetRect().bottom - 86 - 8);
  // The pointer still rests on the button that opened the settings, so the request is ignored;
  // once it is over another control, the same request closes them.
  EXPECT_FALSE(ask_to_close());
  Hover("skip_ctrl");
  EXPECT_TRUE(ask_to_close());

  // The space bar still reaches the player, so the popup has not kept the keyboard.
  PressKey(VK_SPACE);
  EXPECT_EQ(Model().state(), PlayState::kPlaying);
}

TEST_F(DanmuControlsTest, OnlyAModeIsStoredAndAStrangeOneIsLeftAlone) {
  const auto stored = [] {
    return CQvClientEnvManager::GetInstance().GetSettings().danmu.danmu_switch;
  };
  Start();
  ASSERT_TRUE(WatchPaused());
  EXPECT_FALSE(CPlayerCtrlBox::SetDanmuMode(static_cast<DanmuMode>(-1)));
  // The refused value has not touched the setting, which still holds its initial 0.
  EXPECT_EQ(stored(), 0);
  EXPECT_TRUE(CPlayerCtrlBox::SetDanmuMode(DanmuMode::kOff));
  EXPECT_EQ(CPlayerCtrlBox::GetDanmuMode(), DanmuMode::kOff);

  // Written by some later version, perhaps: the switch neither shows it nor moves it on.
  CQvClientEnvManager::GetInstance().ChangeSettings([](auto& all) { all.danmu.danmu_switch = 7; });
  EXPECT_EQ(static_cast<int>(CPlayerCtrlBox::GetDanmuMode()), 7);
  // Read before the click, as the reference for an icon that must not change.
  const std::string icon = Find<ui::Label>("danmu_switch")->GetIcon();
  Click("danmu_switch");
  EXPECT_EQ(stored(), 7);
  EXPECT_EQ(Find<ui::Label>("danmu_switch")->GetIcon(), icon);

  // Here the input keeps the skin's width, and gives way only when the bar is short of room.
  PlayerWindow().Resize({1000, 700});
  Settle();
  EXPECT_EQ(Cover().Find("danmu_parent_box")->GetFixedWidth(), 272);
}

TEST_F(NoDanmuTest, EditionBShowsNothingOfThem) {
  StartSignedIn();
  // With a mode chosen that would show the danmaku, its absence below comes from the edition and
  // not from the switch being off.
  CPlayerCtrlBox::SetDanmuMode(DanmuMode::kSelected);
  ASSERT_TRUE(WatchPaused());
  PlayerWindow().Resize({1000, 700});
  Settle();
  EXPECT_EQ(Cover().Find("danmu_parent_box")->GetFixedWidth(), 202);
  // Even an explicit request to show the subtitle box leaves it hidden in this edition.
  Cover().bar().HideSubtitleBox(false);
  for (const char* name : {"danmu_switch", "danmu_setting", "danmu_parent_box", "subtitle_box"}) {
    EXPECT_FALSE(Shows(name)) << name;
  }
  EXPECT_TRUE(Find("resoluton_ctrl")->IsEnabled());
  EXPECT_FALSE(DanmuWindow());
  // With no danmaku window to take the speed, the call reports failure.
  EXPECT_FALSE(Player().SetDanmuSpeedLevel(2));
}

}  // namespace
