// The notices over the video, and the overlay at the end of a try-watch.

#include "QvClient/data/env/env_manager.h"
#include "QvClient/frame/player/cover/try_watch_end_window.h"
#include "QvClient/ui/player/player_tip_box.h"
#include "tests/QvClient/frame/player/cover/cover_test.h"
#include "utility/service_config.h"

using namespace local_service::demo;
using namespace test;
using enum PlayerTip;
using testing::ElementsAre;

namespace {

// A member gets no tips but those that the test asks for.
class TipsTest : public ClientTest {
 protected:
  // The member signs in before the drama opens. If the assertion fails, googletest does not run
  // the test's body.
  void SetUp() override {
    StartSignedIn(kVipPhone);
    ASSERT_TRUE(WatchPaused());
  }
};

// Hidden tips remain items of the box, so they are filtered out here. The rest come lowest first,
// by their bottom margin, and the exact lists in the tests rely on that order.
std::vector<ui::Control*> ShownTips() {
  Settle();
  std::vector<ui::Control*> tips = Cover().Find<ui::Box>("player_tips_box")->GetItems();
  std::erase_if(tips, [](const ui::Control* tip) { return !tip->IsVisible(); });
  std::ranges::sort(tips, {}, [](const ui::Control* tip) { return tip->GetMargin().bottom; });
  return tips;
}

std::vector<int> Bottoms() {
  std::vector<int> bottoms;
  for (const ui::Control* tip : ShownTips()) bottoms.push_back(tip->GetMargin().bottom);
  return bottoms;
}

// Hides the controls themselves instead of asking the code under test, so it works for whichever
// tips are up.
void HideEveryTip() {
  for (ui::Control* tip : ShownTips()) tip->SetVisible(false);
}

TEST_F(TipsTest, ATipYieldsToStacksOnOrReplacesTheOneBefore) {
  // The downgrade tip shows nothing until it has been given a quality to offer. It is prepared
  // here, before the table, whose rows use it as well.
  Tips().ShowTip(kDowngradeQuality);
  EXPECT_THAT(ShownTips(), testing::IsEmpty());
  Tips().PrepareDowngradeTip({u"标清", "SD"});

  // Each row shows one tip and then another. In the third row neither is left: the login tip
  // removes the replay tip but does not show itself. Force lets the second replace the first in
  // some pairs, but not in that of kTryWatchVip and kTry4KEnding.
  const struct {
    PlayerTip first, second;
    bool force, first_stays, second_shows;
  } cases[] = {
      {kTryWatchVip, kReplay, false, true, false},
      {kReplay, kTryWatchVip, false, false, true},
      {kReplay, kTryWatchLogin, false, false, false},
      {kCanTry4K, kTryWatchLogin, false, true, false},
      {kTryWatchVip, kTry4K, false, true, false},
      {kTryWatchVip, kTry4K, true, false, true},
      {kTryWatchVip, kTry4KEnding, true, true, false},
      {kTryWatchLogin, kCanTry4K, false, true, true},
      {kTryWatchLogin, kCanTry4K, true, false, true},
      {kCanTry4K, kTry4K, false, false, true},
      {kCanTry4K, kTry4KEnding, false, true, true},
      {kReplay, kDowngradeQuality, false, true, false},
      {kTry4K, kDowngradeQuality, false, true, true},
      {kTry4K, kSpeed, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.first) << " then " << int(c.second));
    // Each row has to start from an empty box, or a tip left by the row before would decide the
    // result.
    HideEveryTip();
    Tips().ShowTip(c.first);
    Tips().ShowTip(c.second, {}, c.force);
    EXPECT_EQ(Tips().IsTipVisible(c.first), c.first_stays);
    EXPECT_EQ(Tips().IsTipVisible(c.second), c.second_shows);
    if (c.first_stays && c.second_shows) {
      // Tips that share the box stand 40 apart.
      EXPECT_THAT(Bottoms(), ElementsAre(86, 126));
    }
  }
}

TEST_F(TipsTest, TheBarLiftsTipsAndTheirTimersTakeThem) {
  ClickInPlayer("player_fold");
  MoveMouseAway();
  Tips().ShowTip(kCanTry4K, u"AI 4K");
  Tips().ShowTip(kTry4KEnding, u"体验9s后结束，");
  Tips().PrepareDowngradeTip({u"标清", "SD"});
  Tips().ShowTip(kDowngradeQuality);
  // With the bar away the tips start at 16 and go up in steps of 40. The bar lifts each by 86, so
  // 16, 56 and 96 become 102, 142 and 182.
  EXPECT_THAT(Bottoms(), ElementsAre(16, 56, 96));
  WakeControls();
  EXPECT_THAT(Bottoms(), ElementsAre(102, 142, 182));
  MoveMouseAway();
  // The tips do not sink again when the bar goes.
  EXPECT_THAT(Bottoms(), ElementsAre(102, 142, 182));

  Tips().ShowNotice(u"文件不存在");
  // A second notice takes the place of the first, so there are four tips and not five.
  Tips().ShowNotice(u"正在为您切换至高清");
  EXPECT_THAT(ShownTips(), testing::SizeIs(4));
  ScreenshotPlayer("cover-tips");
  // This takes the notice and the tip at 142. The one above stays at 182 instead of moving down
  // into the gap.
  Fire(kTimerHideTimedTips);
  EXPECT_THAT(Bottoms(), ElementsAre(102, 182));
  Fire(kTimerHideDowngradeTip);
  EXPECT_THAT(Bottoms(), ElementsAre(102));
  Fire(kTimerHide4KOffer);
  EXPECT_THAT(Bottoms(), ElementsAre());

  Tips().ShowTip(kReplay, u"您上次播放到 1:02:03");
  ScreenshotPlayer("cover-replay");
  // Resuming the play takes the replay tip away, with no timer involved.
  PressKey(VK_SPACE);
  EXPECT_THAT(Bottoms(), ElementsAre());
}

TEST_F(TipsTest, TheirButtonsAct) {
  Tips().ShowTip(kCanTry4K, u"4K");
  ClickInPlayer("close");
  EXPECT_FALSE(Tips().IsTipVisible(kCanTry4K));
  // A click on a tip's button is no click on the video beneath it, so the play stays paused.
  EXPECT_EQ(Model().state(), PlayState::kPaused);
  UsageEvent closed = WaitForUsageEvent("UM_Event_ModularClick");
  EXPECT_EQ(closed["UM_Key_ButtonName"], "4K试看-关闭");
  EXPECT_EQ(closed["UM_Key_SourcePage"], "1013#@#剧集详情页");

  // 100'000 ms is the 01:40 of the tip. The play runs on after the click, so the check is for a
  // position far below that rather than for zero.
  Play().SetTime(100'000);
  Tips().ShowTip(kReplay, u"您上次播放到 01:40");
  Click(u"从头开始看");
  ASSERT_TRUE(WaitForPlaying());
  EXPECT_LT(Model().position_ms, 50'000);

  // The first value is the name to show, the second the quality that the episode takes on after
  // the click.
  Tips().PrepareDowngradeTip({u"标清", "SD"});
  Tips().ShowTip(kDowngradeQuality);
  Click("downgrade_quality");
  EXPECT_TRUE(WaitFor([] { return Episode().quality == "SD"; }));
}

using TryWatchEndTest = ClientTest;

TEST_F(TryWatchEndTest, OffersTheMobileAppOnlyWhereTheServiceAllowsItAndToNoMember) {
  Start();
  ASSERT_TRUE(WatchPaused(kVipDrama));
  // The overlay is made by hand, so no try-watch has to run to its end. Create takes over the new
  // object, and this pointer only borrows it.
  auto* overlay = ui::Window::Create(
      std::make_unique<CPlayerTryWatchEndWindow>(TryWatchEndKind::kMember, Controls()),
      {ui::WindowKind::kCover, Cover().GetHWND()});
  overlay->SetRect(Cover().GetRect());
  overlay->Show();
  auto& env = CQvClientEnvManager::GetInstance();
  // A changed setting shows only after a refresh, and the layout must settle before the controls
  // are looked up.
  const auto offers_app = [&](int allowed) {
    env.SetGlobalConfig({.pcShowDownloadAppBtn = allowed});
    overlay->Refresh();
    Settle();
    const bool offered = Find("open_app_install_page") != nullptr;
    // Without the offer, what takes its place keeps the row's height.
    EXPECT_NE(offered, Find("open_app_install_page_place_holder") != nullptr);
    return offered;
  };
  EXPECT_FALSE(offers_app(0));
  // The offer has to be on show for the click that follows, so a failure ends the test here.
  ASSERT_TRUE(offers_app(1));
  ScreenshotPlayer("cover-try-watch-end");

  Click(u"安装手机端免费看");
  ASSERT_THAT(Launched(), testing::SizeIs(1));
  EXPECT_THAT(Launched()[0].arguments, ElementsAre(utility::GetServiceConfig().app_download_page +
                                                   "?qvid=" + env.GetClientId()));
  EXPECT_EQ(WaitForUsageEvent("UM_Event_RealplayerClick")["UM_Key_Status"], "成功");

  // The service still allows the offer; only the membership now withholds it.
  SignIn(kVipPhone);
  EXPECT_FALSE(offers_app(1));
}

}  // namespace
